#include "screens/collection/CharacterUnlockPopup.h"

#include "data/GameAssets.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Haptics.h"
#include "engine/runtime/Application.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "feedback/UISounds.h"
#include "screens/MainSceneOps.h"
#include "screens/collection/CollectionWidgets.h"
#include "ui/PushButton.h"

namespace Quillo::Scene::MainScene::UI {

using CollectionWidgets::Label;
using CollectionWidgets::Place;
using CollectionWidgets::Stretch;
using Engine::GameObject;
using Engine::Vec2;
using Engine::Tweening::Ease;
using Engine::Tweening::LoopType;
using Engine::Tweening::Tween;
using Engine::UI::RectTransform;

namespace {
constexpr float PreviewSpacing = 420; // canvas units between golfers on the strip
constexpr float SlideTime = 2;
constexpr float LetterDelay = 0.03f, LetterTime = 0.7f;
} // namespace

CharacterUnlockPopup& CharacterUnlockPopup::Build(Engine::Scene& scene, Engine::Transform& parent,
                                                  Quillo::Screens::IMainScene& main) {
  GameObject& go = Stretch(scene, Quillo::Screens::ScreenNames::CharacterUnlockPopup, parent);
  go.AddComponent<Engine::UI::Image>().SetColor({0.231f, 0.165f, 0.247f, 0.6f});
  auto& popup = go.AddComponent<CharacterUnlockPopup>();
  popup.m_main = &main;
  popup.m_scene = &scene;
  GameObject& card = Place(scene, "CharacterUnlockCard", go.transform(), {0.5f, 0.5f}, {0, 0}, {940, 1250});
  CollectionWidgets::Panel(card);
  popup.m_word = &Label(Place(scene, "CharacterUnlockWord", card.transform(), {0.5f, 1}, {0, -140}, {820, 160}), "", 84,
                        {0.95f, 0.45f, 0.5f, 1});
  popup.m_word->SetEffect(Engine::UI::Text::Effect::Outline, CollectionWidgets::Ink, {3, -3});
  // The rays that open behind the golfer when it is revealed: under the strip, so the golfer stays in view.
  popup.m_unlockedParticles =
      &Place(scene, "CharacterUnlockSparkle", card.transform(), {0.5f, 0.5f}, {0, 80}, {620, 620});
  auto& rays = popup.m_unlockedParticles->AddComponent<Engine::UI::Image>();
  rays.SetSprite("art/ui/endgame/sunburst");
  rays.SetColor({1, 1, 1, 0.85f});
  rays.raycastTarget = false;
  popup.m_unlockedParticles->SetActive(false);
  GameObject& window = Place(scene, "CharacterStripWindow", card.transform(), {0.5f, 0.5f}, {0, 80}, {840, 460});
  window.AddComponent<Engine::UI::RectMask>();
  popup.m_characterPreviewContainer = &scene.CreateObject("CharacterStrip", &window.transform());
  RectTransform& strip = RectTransform::Of(*popup.m_characterPreviewContainer);
  strip.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  strip.SetSizeDelta({420, 420});
  popup.m_chooseGolfer = &CollectionWidgets::Button(scene, "ChooseGolferButton", card.transform(), {0.5f, 0}, {0, 300},
                                                    CollectionWidgets::Term("choose_golfer"), {640, 150});
  popup.m_keepGolfer = &CollectionWidgets::Button(scene, "KeepGolferButton", card.transform(), {0.5f, 0}, {0, 120},
                                                  CollectionWidgets::Term("keep_golfer"), {640, 130});
  popup.m_chooseGolfer->onClick.Subscribe([&popup] { popup.ChooseGolfer(); });
  popup.m_keepGolfer->onClick.Subscribe([&popup] { popup.KeepGolfer(); });
  return popup;
}

void CharacterUnlockPopup::Init() {
  if (m_initialised) return;
  m_initialised = true;
  const auto& golfers = m_main->assets().golfers;
  int slot = 0;
  for (std::size_t k = 0; k < golfers.size(); ++k) {
    if (!golfers[k].enabled || m_main->datas().IsCharacterUnlocked(int(k))) continue;
    GameObject& holder =
        Place(*m_scene, "CharacterPreview" + std::to_string(k), m_characterPreviewContainer->transform(), {0.5f, 0.5f},
              {PreviewSpacing * float(slot++), 0}, {380, 380});
    CollectionWidgets::Picture picture = CollectionWidgets::MakePicture(*m_scene, "Head", holder.transform());
    CollectionWidgets::DrawGolferHead(*m_scene, picture, golfers[k]);
    picture.SetLocked(true);
    m_characterPreview[int(k)] = Preview{&holder, picture};
  }
}

void CharacterUnlockPopup::AnimateSlide(int golferId) { m_pending = golferId; }

void CharacterUnlockPopup::OnEnable() {
  AClosablePopup::OnEnable();
  m_isAnimationComplete = false;
  if (m_word) m_word->SetText("");
  m_wordTime = -1;
  if (m_unlockedParticles) m_unlockedParticles->SetActive(false); // the rays open again at the next reveal
}

void CharacterUnlockPopup::OnDisable() {
  // The presented golfer leaves the strip, so the next unlock never offers it again.
  auto it = m_characterPreview.find(m_characterUnlocked);
  if (it != m_characterPreview.end()) {
    Tween::KillByTarget(it->second.holder->transform());
    GameObject::Destroy(it->second.holder);
    m_characterPreview.erase(it);
  }
  if (m_characterPreviewContainer) Tween::KillByTarget(m_characterPreviewContainer->transform());
  if (m_unlockedParticles) Tween::KillByTarget(m_unlockedParticles->transform());
  m_pending = -2;
  AClosablePopup::OnDisable();
}

void CharacterUnlockPopup::Update() {
  if (m_pending != -2) StartSlide();
  if (m_wordTime >= 0 && m_word) {
    m_wordTime += app().time().deltaTime();
    // Each letter pops in LetterDelay after the previous one (each takes LetterTime to settle on screen).
    const std::size_t shown = std::size_t(m_wordTime / LetterDelay);
    std::size_t bytes = 0, letters = 0;
    while (bytes < m_wordFull.size() && letters < shown) {
      const unsigned char c = static_cast<unsigned char>(m_wordFull[bytes]);
      bytes += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4; // whole characters, not bytes
      ++letters;
    }
    m_word->SetText(m_wordFull.substr(0, std::min(bytes, m_wordFull.size())));
    if (bytes >= m_wordFull.size() && m_wordTime >= LetterDelay * float(letters) + LetterTime) m_wordTime = -1;
  }
}

void CharacterUnlockPopup::StartSlide() {
  const int golferId = m_pending;
  m_pending = -2;
  m_characterUnlocked = golferId;
  auto it = m_characterPreview.find(golferId);
  if (it == m_characterPreview.end()) {
    // Nothing to present: no slide, no word, no reveal. The back key may close the popup.
    m_isAnimationComplete = true;
    return;
  }
  RectTransform& strip = RectTransform::Of(*m_characterPreviewContainer);
  strip.SetAnchoredPosition({0, 0.5f});
  const float target = -RectTransform::Of(*it->second.holder).anchoredPosition().x;
  Tween::To(
      this, [&strip] { return strip.anchoredPosition().x; },
      [&strip](float x) {
        strip.SetAnchoredPosition({x, strip.anchoredPosition().y});
      },
      target, SlideTime)
      .SetEase(Ease::InOutQuad)
      .SetTarget(&strip)
      .OnComplete([this] { Reveal(); });
  m_wordFull = CollectionWidgets::Term("new_character");
  m_wordTime = 0;
}

void CharacterUnlockPopup::Reveal() {
  m_isAnimationComplete = true;
  auto it = m_characterPreview.find(m_characterUnlocked);
  if (it == m_characterPreview.end()) return;
  GameObject& holder = *it->second.holder;
  // Out of the silhouette into its colours, then a golfer's idle sway.
  CollectionWidgets::Picture& picture = it->second.picture;
  for (std::size_t i = 0; i < picture.layers.size(); ++i) {
    Engine::UI::Image* image = picture.layers[i];
    Tween::To(
        this, [image] { return image->color(); }, [image](Engine::Color c) { image->SetColor(c); }, picture.colors[i],
        1.0f)
        .SetTarget(image);
  }
  Tween::LocalRotate(holder.transform(), 8, 0.6f).SetRelative().SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  Tween::PunchScale(holder.transform(), {0.15f, 0.15f, 0}, 0.5f, 8, 0.8f);
  m_unlockedParticles->SetActive(true);
  m_unlockedParticles->transform().SetLocalScale({0.3f, 0.3f, 1});
  Tween::Scale(m_unlockedParticles->transform(), 1.0f, 0.6f).SetEase(Ease::OutBack);
  Tween::LocalRotate(m_unlockedParticles->transform(), 360, 12)
      .SetRelative()
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Restart);
  Quillo::Feedback::UISounds::PlayCongratulationSound();
  if (m_main && m_main->datas().isVibrationActive()) Engine::Haptics::Play(Engine::Haptics::Impact::Medium);
}

void CharacterUnlockPopup::ChooseGolfer() {
  const int id = m_characterUnlocked;
  GameDatas& datas = m_main->datas();
  const bool known = id >= 0 && id < int(m_main->assets().golfers.size()) && datas.IsCharacterUnlocked(id);
  if (known && (id != datas.selectedCharacterId() || datas.selectedCharacterType() != 0)) {
    datas.SetSelectedCharacterId(id);
    datas.SetSelectedCharacterType(0);
    m_main->UpdateGolfer();
    m_main->RequestSave();
  }
  Close();
}

void CharacterUnlockPopup::KeepGolfer() { Close(); }

std::string CharacterUnlockPopup::wordShown() const { return m_word ? m_word->text() : std::string(); }
float CharacterUnlockPopup::stripX() const {
  return RectTransform::Of(*m_characterPreviewContainer).anchoredPosition().x;
}

} // namespace Quillo::Scene::MainScene::UI
