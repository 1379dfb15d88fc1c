#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "feedback/Comfort.h"
#include "screens/MainSceneOps.h"
#include "screens/system/SettingsPanel.h"
#include "ui/PushButton.h"
#include "ui/ScreenOverlays.h"

#include <algorithm>
#include <cmath>

namespace Quillo::Screens {

void LanguagePopup::Setup(IMainScene& mainScene) {
  main = &mainScene;
  for (UI::LanguageButton* button : m_languageButtons)
    if (button) button->onClick.Subscribe([this](Types::Language l) { Choose(l); });
  Mark();
}

void LanguagePopup::OnEnable() {
  AClosablePopup::OnEnable();
  if (!main) return;
  m_openedLanguage = main->datas().language();
  Mark();
}

void LanguagePopup::Mark() {
  if (!main) return;
  const Types::Language current = main->datas().language();
  for (std::size_t i = 0; i < m_languageButtons.size(); ++i) {
    UI::LanguageButton* button = m_languageButtons[i];
    if (!button) continue;
    const bool on = button->language == current;
    if (button->icon()) button->icon()->SetColor(on ? m_onColor : m_offColor);
    // The tick tells the current language apart without relying on the button's shade.
    if (i < m_languageTicks.size() && m_languageTicks[i]) m_languageTicks[i]->SetActive(on);
  }
}

void LanguagePopup::Choose(Types::Language language) {
  if (!main) return;
  main->datas().SetLanguage(language);
  Mark();
}

void LanguagePopup::OnClose() {
  AClosablePopup::OnClose();
  if (!main || main->datas().language() == m_openedLanguage) return;
  Engine::Log::Info("settings", "language changed to {}; the main scene reloads",
                    Types::LanguageName(main->datas().language()));
  if (reloadScene) {
    reloadScene();
    return;
  }
  main->RequestSave();
  main->datas().SaveDatas();
  UI::LoadingScreen::Show("");
  Engine::Application& application = app();
  application.scenes().LoadScene(application.scenes().activeScene().name());
}

// --- larger text ---------------------------------------------------------------------------------------------

void TextScaleApplier::Update() {
  const float scale = Feedback::Comfort::TextScale();
  if (scale != m_applied) {
    Apply(scale, false);
  } else if (++m_frames >= 30) {
    // Texts built since the last look (a screen's rows filled in later) get the scale too.
    m_frames = 0;
    if (scale != 1) Apply(scale, true);
  }
}

void TextScaleApplier::Apply(float scale, bool onlyNew) {
  // Forget texts that are gone.
  std::erase_if(m_base, [](const auto& entry) { return !entry.first; });
  for (Engine::UI::Text* text : gameObject().GetComponentsInChildren<Engine::UI::Text>(true)) {
    auto known = std::find_if(m_base.begin(), m_base.end(), [text](const auto& e) { return e.first.Get() == text; });
    if (known == m_base.end()) {
      // A text first seen now was built at its own size (under the scale in force only if built while on).
      m_base.emplace_back(text, text->fontSize());
      known = std::prev(m_base.end());
    } else if (onlyNew) {
      continue;
    }
    const int size = static_cast<int>(std::lround(static_cast<float>(known->second) * scale));
    text->SetFontSize(size);
    // A best-fit text is drawn between half its size and its size (the screens' labels all are): the range
    // follows the scale, or the larger text would never show on them.
    if (text->bestFit()) text->SetBestFit(true, std::max(1, size / 2), size);
  }
  m_applied = scale;
}

} // namespace Quillo::Screens
