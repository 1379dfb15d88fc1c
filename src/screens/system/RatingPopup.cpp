#include "screens/system/RatingPopup.h"

#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Image.h"
#include "screens/MainSceneOps.h"
#include "sdk/QP_QuietObject.h"
#include "ui/PushButton.h"

namespace Quillo::Screens {

namespace {
Engine::Preferences& Prefs() { return Engine::Preferences::Shared(); }
void SetState(RatingPrompt::State s) {
  Prefs().SetInt(RatingPrompt::StateKey, static_cast<int>(s));
  Prefs().SetInt(RatingPrompt::GamesKey, 0);
  Prefs().Save();
}
std::string Term(const std::string& key, const std::string& fallback) {
  return Engine::Localization::Shared().TryGetTerm(key).value_or(fallback);
}
} // namespace

RatingPrompt::State RatingPrompt::state() {
  const int s = Prefs().GetInt(StateKey, 0);
  // An unknown value (a hand-edited file) waits as a fresh install would.
  return s >= 0 && s <= 3 ? static_cast<State>(s) : State::Waiting;
}

int RatingPrompt::gameStarts() {
  const int n = Prefs().GetInt(GamesKey, 0);
  return n < 0 ? 0 : n;
}

void RatingPrompt::RecordGameStart() {
  const int n = gameStarts();
  if (n < 1000000) Prefs().SetInt(GamesKey, n + 1);
}

bool RatingPrompt::ShouldPrompt() {
  switch (state()) {
  case State::Waiting:
    return gameStarts() >= FirstPromptGames;
  case State::Later:
    return gameStarts() >= LaterPromptGames;
  case State::Rated:
  case State::Declined:
    break;
  }
  return false;
}

void RatingPrompt::Negative() { SetState(State::Declined); }
void RatingPrompt::Neutral() { SetState(State::Later); }
void RatingPrompt::Positive() { SetState(State::Rated); }

// --- the popup -----------------------------------------------------------------------------------------------

void RatingPopup::Setup(IMainScene& mainScene) {
  main = &mainScene;
  if (m_yesLikeButton) m_yesLikeButton->onClick.Subscribe([this] { LikeYes(); });
  if (m_noLikeButton) m_noLikeButton->onClick.Subscribe([this] { Answer(RatingPrompt::State::Declined); });
  if (m_yesRateButton) m_yesRateButton->onClick.Subscribe([this] { Answer(RatingPrompt::State::Rated); });
  if (m_noRateButton) m_noRateButton->onClick.Subscribe([this] { Answer(RatingPrompt::State::Later); });
}

bool RatingPopup::onRateStep() const { return m_rateLayout && m_rateLayout->activeSelf(); }

void RatingPopup::OnEnable() {
  AClosablePopup::OnEnable();
  if (!main) return;
  main->datas().SetRateboxShown(main->datas().rateboxShown() + 1);
  main->RequestSave();
  m_alertOpen = true;
  for (UI::PushButton* no : {m_noLikeButton, m_noRateButton})
    if (no) no->SetText(Term("no", "NO"));
  for (UI::PushButton* yes : {m_yesLikeButton, m_yesRateButton})
    if (yes) yes->SetText(Term("yes", "YES"));
  if (m_likeLayout) m_likeLayout->SetActive(true);
  if (m_rateLayout) m_rateLayout->SetActive(false);
  if (m_stars.empty() && m_topLayout) m_stars = m_topLayout->GetComponentsInChildren<Engine::UI::Image>(true);
}

void RatingPopup::LikeYes() {
  if (m_likeLayout) m_likeLayout->SetActive(false);
  if (m_rateLayout) m_rateLayout->SetActive(true);
  if (m_seq.IsActive()) m_seq.Kill(true);
  m_seq = Engine::Tweening::Sequence::Create();
  for (std::size_t i = 0; i < m_stars.size(); ++i) {
    Engine::Transform& star = m_stars[i]->transform();
    const float at = 0.05f * static_cast<float>(i);
    m_seq.Insert(at, Engine::Tweening::Tween::Scale(star, 0.0f, 0.1f));
    m_seq.Insert(at + 0.1f,
                 Engine::Tweening::Tween::Scale(star, 1.0f, 1.5f).SetEase(Engine::Tweening::Ease::OutElastic, 1.3f));
  }
  m_seq.AppendInterval(1);
  m_seq.SetLoops(-1);
}

void RatingPopup::Answer(RatingPrompt::State answer) {
  if (!m_alertOpen) return;
  m_alertOpen = false;
  if (answer == RatingPrompt::State::Rated) {
    RatingPrompt::Positive();
    const std::string address = Orvane::QP_QuietObject::StoreAddress();
    const bool opened = openAddress ? openAddress(address) : Engine::Browser::Open(address);
    if (!opened) Engine::Log::Warn("rating", "the store page '{}' could not be opened", address);
  } else if (answer == RatingPrompt::State::Declined) {
    RatingPrompt::Negative();
  } else {
    RatingPrompt::Neutral();
  }
  Close();
}

void RatingPopup::OnBackAction() {
  if (!m_alertOpen) return;
  Answer(onRateStep() ? RatingPrompt::State::Later : RatingPrompt::State::Declined);
}

void RatingPopup::OnClose() {
  if (m_alertOpen) OnBackAction();
  AClosablePopup::OnClose();
}

void RatingPopup::OnDisable() {
  if (m_seq.IsActive()) m_seq.Kill(true);
  AClosablePopup::OnDisable();
}

void RatingPopup::OnDestroy() {
  // The window closed while the question was up: a "later", not an answer.
  if (m_alertOpen) {
    m_alertOpen = false;
    RatingPrompt::Neutral();
  }
  AClosablePopup::OnDestroy();
}

void LeaveGamePopup::OnAcceptButtonPressed() {
  AConfirmPopup::OnAcceptButtonPressed();
  Close();
  if (main) main->OnQuit();
}

} // namespace Quillo::Screens
