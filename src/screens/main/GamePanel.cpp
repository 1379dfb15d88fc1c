#include "screens/main/GamePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/localization/Localization.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "feedback/UISounds.h"
#include "gameplay/InputManager.h"
#include "gameplay/ShotArea.h"
#include "screens/MainSceneOps.h"
#include "screens/main/MainWidgets.h"
#include "ui/PushButton.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Quillo::Screens {

using namespace Engine::Tweening;
using Engine::GameObject;
using Engine::UI::RectTransform;

namespace {

// Fades a picture's alpha.
Tween FadeImage(Engine::UI::Image& image, float alpha, float seconds) {
  Engine::UI::Image* g = &image;
  return Tween::To(
      g, [g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, seconds);
}

} // namespace

// --- the word ------------------------------------------------------------------------------------------------

std::vector<std::string> WordAnimator::SplitLetters(const std::string& word) {
  std::vector<std::string> pieces{""};
  for (std::size_t i = 0; i < word.size();) {
    const auto lead = static_cast<unsigned char>(word[i]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 1;
    length = std::min(length, word.size() - i);
    pieces.push_back(word.substr(i, length));
    i += length;
  }
  pieces.emplace_back();
  return pieces;
}

void WordAnimator::Clear() {
  Engine::Transform& t = transform();
  for (std::size_t i = t.childCount(); i-- > 0;)
    Engine::GameObject::Destroy(&t.GetChild(i)->gameObject());
}

std::string WordAnimator::spelled() const {
  std::string word;
  Engine::Transform& t = transform();
  for (std::size_t i = 0; i < t.childCount(); ++i) {
    GameObject& letter = t.GetChild(i)->gameObject();
    if (letter.destroyed()) continue;
    if (auto* text = letter.GetComponent<Engine::UI::Text>()) word += text->text();
  }
  return word;
}

Sequence WordAnimator::AnimateWordsSequence(const std::vector<std::string>& words, Engine::Color color,
                                            float timeBetweenLetters, float tweenDuration) {
  Clear();
  Sequence sequence = Sequence::Create();
  for (std::size_t i = 0; i < words.size(); ++i) {
    GameObject& letter = transform().gameObject().scene().CreateObject("Letter" + std::to_string(i), &transform());
    auto& text = Widgets::Label(letter, words[i], fontSize, color, true);
    text.SetBestFit(false);
    RectTransform::Of(letter).SetSizeDelta({0, static_cast<float>(fontSize) * 1.3f});
    letter.transform().SetLocalScale({1, 0, 1});
    sequence.Insert(static_cast<float>(i) * timeBetweenLetters,
                    Tween::ScaleY(letter.transform(), 1, tweenDuration).SetEase(Ease::OutElastic));
  }
  return sequence;
}

void WordAnimator::OnDisable() { Clear(); }

// --- the panel -----------------------------------------------------------------------------------------------

bool GamePanel::tutorialRunning() const { return m_tutorialRunning; }

bool GamePanel::oneMoreChanceShown() const {
  auto* b = m_oneMoreChanceButton.Get();
  return b && b->gameObject().activeInHierarchy() && b->isInteractable();
}

bool GamePanel::giveUpShown() const {
  auto* b = m_giveUpButton.Get();
  return b && b->gameObject().activeInHierarchy() && b->isInteractable();
}

void GamePanel::OnFirstGreenLanding() {
  StopTutorial();
  if (auto* area = gameObject().scene().FindObjectOfType<MobileJoyPad::ShotArea>()) {
    m_shotArea = area;
    m_shotAreaHandle = area->onPress.Subscribe([this] { StopTutorial(); });
  }
  if (m_main) {
    if (auto* container = m_greenTutoContainer.Get())
      container->transform().SetLocalScale(m_main->GetGolferDirection());
  }
  m_tutorialRunning = true;
  m_tutoThumbCoroutine = StartRoutine(TutorialRoutine());
}

Engine::Routine GamePanel::TutorialRoutine() {
  co_await Engine::WaitForSeconds(1);
  auto* thumb = m_greenTutoThumb.Get();
  if (!thumb) {
    m_tutorialRunning = false;
    co_return;
  }
  thumb->gameObject().SetActive(true);
  FadeImage(*thumb, 1, 0.5f).SetTarget(thumb);
  co_await Engine::NextFrame();
  Engine::Transform& t = thumb->transform();
  const Engine::Vec3 base = t.localPosition();
  // The drawn thumb presses, drags back and lets go, over and over, while the putt preview follows it.
  const Engine::Vec3 pulled{base.x - 200, base.y - 150, base.z};
  float clock = 0;
  for (;;) {
    if (MobileJoyPad::InputManager::IsMoving()) {
      Tween::KillByTarget(thumb);
      FadeImage(*thumb, 0, 0.1f).SetTarget(thumb);
      m_tutorialRunning = false;
      co_return;
    }
    clock += app().time().deltaTime();
    const float phase = std::fmod(clock, 2.4f);
    const bool down = phase < 1.4f;
    const float pull = down ? std::min(phase / 1.2f, 1.0f) : 1.0f - std::min((phase - 1.4f) / 0.6f, 1.0f);
    t.SetLocalPosition({Engine::Lerp(base.x, pulled.x, pull), Engine::Lerp(base.y, pulled.y, pull), base.z});
    m_isThumbDown = down;
    if (m_main) {
      float s = 1;
      if (UIManager() && UIManager()->canvas()) s = UIManager()->canvas()->scaleFactor();
      const Engine::Vec3 c =
          m_greenTutoContainer ? m_greenTutoContainer->transform().localScale() : Engine::Vec3{1, 1, 1};
      const Engine::Vec3 now = t.localPosition();
      m_main->TutoGreenShot({(base.x - now.x) * s * 0.1f * c.x, (base.y - now.y) * s * 0.1f * c.y}, m_isThumbDown);
    }
    co_await Engine::NextFrame();
  }
}

void GamePanel::StopTutorial() {
  if (m_tutoThumbCoroutine) StopRoutine(m_tutoThumbCoroutine);
  m_tutoThumbCoroutine = {};
  if (m_tutorialRunning) {
    if (auto* thumb = m_greenTutoThumb.Get()) {
      Tween::KillByTarget(thumb, true);
      FadeImage(*thumb, 0, 0.1f).SetTarget(thumb);
    }
  }
  m_tutorialRunning = false;
  if (auto* area = m_shotArea.Get(); area && m_shotAreaHandle) area->onPress.Unsubscribe(m_shotAreaHandle);
  m_shotAreaHandle = 0;
  m_shotArea = nullptr;
}

void GamePanel::OnOtherGreenLanding() {
  auto* chance = m_oneMoreChanceButton.Get();
  auto* giveUp = m_giveUpButton.Get();
  if (!chance || !giveUp) return;
  ++m_offer;
  m_videoPending = false;
  chance->gameObject().SetActive(true);
  giveUp->gameObject().SetActive(true);
  chance->Hide(0);
  giveUp->Hide(0);
  chance->Show(0.5f);
  if (m_giveUpRoutine) StopRoutine(m_giveUpRoutine);
  m_giveUpRoutine = StartRoutine(GiveUpLater());
  if (!m_oneMoreChanceHandle) m_oneMoreChanceHandle = chance->onClick.Subscribe([this] { OneMoreChanceTapped(); });
}

Engine::Routine GamePanel::GiveUpLater() {
  co_await Engine::WaitForSeconds(m_giveUpTime);
  if (auto* giveUp = m_giveUpButton.Get(); giveUp && !m_videoPending) giveUp->Show(0.5f);
}

void GamePanel::HideChoice(float fade) {
  if (m_giveUpRoutine) StopRoutine(m_giveUpRoutine);
  m_giveUpRoutine = {};
  if (auto* chance = m_oneMoreChanceButton.Get()) chance->Hide(fade);
  if (auto* giveUp = m_giveUpButton.Get()) giveUp->Hide(fade);
}

void GamePanel::OneMoreChanceTapped() {
  if (!m_main || m_videoPending) return;
  auto* chance = m_oneMoreChanceButton.Get();
  if (!chance || !chance->isInteractable()) return;
  const int offer = m_offer;
  Engine::Ref<GamePanel> self = this;
  auto answered = std::make_shared<bool>(false);
  m_videoPending = true;
  // Both choices wait for the video's answer.
  if (chance) chance->SetInteractable(false);
  if (auto* giveUp = m_giveUpButton.Get()) giveUp->SetInteractable(false);
  const bool offered = m_main->ShowRewardedVideo([self, answered, offer](RewardedVideoEvent event) {
    if (event != RewardedVideoEvent::Rewarded && event != RewardedVideoEvent::Failed) return;
    if (*answered) return;
    *answered = true;
    GamePanel* panel = self.Get();
    if (!panel || offer != panel->m_offer || !panel->m_videoPending) return;
    panel->m_videoPending = false;
    if (event == RewardedVideoEvent::Rewarded) {
      panel->m_main->rewardedShown = true;
      panel->GiveChance();
    } else {
      // No reward: the player chooses again, with give up at hand at once.
      if (auto* c = panel->m_oneMoreChanceButton.Get()) c->Show(0.2f);
      if (auto* g = panel->m_giveUpButton.Get()) g->Show(0.2f);
    }
  });
  if (!offered) {
    // No video can be shown: the chance is on the house rather than a dead end.
    Engine::Log::Info("GamePanel", "no rewarded video available: one more chance given without one");
    m_videoPending = false;
    GiveChance();
  }
}

void GamePanel::GiveChance() {
  HideChoice(0.2f);
  if (m_main) m_main->OneMoreChance();
}

void GamePanel::GiveUpTapped() {
  if (!m_main || m_videoPending) return;
  auto* giveUp = m_giveUpButton.Get();
  if (!giveUp || !giveUp->isInteractable()) return;
  if (m_giveUpHandle) giveUp->onClick.Unsubscribe(m_giveUpHandle);
  m_giveUpHandle = 0;
  HideChoice(0.2f);
  m_main->StopGame();
}

void GamePanel::OnHoleLanding(int score) {
  Engine::Localization& terms = Engine::Localization::Shared();
  Engine::UI::Image* badge = m_birdieImage.Get();
  const char* term = nullptr;
  Engine::Color color{1, 1, 1, 1};
  switch (score) {
  case Albatros:
    term = "albatros";
    color = m_albatrosColor;
    badge = m_albatrosImage.Get();
    break;
  case Eagle:
    term = "eagle";
    color = m_eagleColor;
    badge = m_eagleImage.Get();
    break;
  case Birdie:
    term = "birdie";
    color = m_birdieColor;
    break;
  default:
    break;
  }
  m_celebrated = score;
  holeSequence.Kill();
  if (m_word && term)
    holeSequence = m_word->AnimateWordsSequence(WordAnimator::SplitLetters(terms.GetTerm(term)), color, 0.05f, 1);
  else
    holeSequence = Sequence::Create();
  auto* sun = m_sunBurstImage.Get();
  if (sun && (score == Albatros || score == Eagle)) {
    holeSequence.Insert(0.8f, FadeImage(*sun, 1, 0.3f));
    Engine::Transform& st = sun->transform();
    if (score == Albatros) {
      holeSequence.Insert(0.8f, Tween::Scale(st, 3, 0.8f).SetEase(Ease::OutBack));
      holeSequence.Insert(0.8f, Tween::LocalRotate(st, 30, 6));
    } else {
      holeSequence.Insert(0.8f, Tween::Scale(st, 3, 0.5f).SetEase(Ease::OutCirc));
    }
  }
  Feedback::UISounds::PlayBirdSound(score);
  if (badge) {
    holeSequence.Insert(0.8f, FadeImage(*badge, 1, 0.3f).SetEase(Ease::InCirc));
    holeSequence.Insert(0.8f, Tween::Scale(badge->transform(), 1.5f, 0.5f).SetEase(Ease::InCirc));
    holeSequence.Insert(1.25f, Tween::PunchRotation(badge->transform(), {0, 0, 20}, 0.5f, 10, 1));
  }
  if (score == Albatros || score == Eagle) Feedback::UISounds::PlayCongratulationSound();
}

void GamePanel::ResetCelebration() {
  holeSequence.Kill();
  m_celebrated = None;
  Engine::UI::Image* badges[] = {m_birdieImage.Get(), m_eagleImage.Get(), m_albatrosImage.Get()};
  for (Engine::UI::Image* badge : badges) {
    if (!badge) continue;
    Tween::KillByTarget(badge);
    badge->SetColor({1, 1, 1, 0});
    badge->transform().SetLocalScale(m_badgeBaseScale);
    badge->transform().SetLocalEulerAngles({0, 0, 0});
  }
  if (auto* sun = m_sunBurstImage.Get()) {
    sun->SetAlpha(0);
    sun->transform().SetLocalScale(m_sunBurstBaseScale);
    sun->transform().SetLocalEulerAngles({0, 0, 0});
  }
  if (m_word) m_word->Clear();
}

void GamePanel::OnEnable() {
  ResetCelebration();
  if (auto* thumb = m_greenTutoThumb.Get()) {
    thumb->SetColor({1, 1, 1, 0});
    thumb->gameObject().SetActive(false);
  }
  if (auto* giveUp = m_giveUpButton.Get()) {
    if (!m_giveUpHandle) m_giveUpHandle = giveUp->onClick.Subscribe([this] { GiveUpTapped(); });
    giveUp->gameObject().SetActive(false);
  }
  if (auto* chance = m_oneMoreChanceButton.Get()) chance->gameObject().SetActive(false);
  m_videoPending = false;
}

void GamePanel::OnDisable() {
  StopTutorial();
  HideChoice(0);
  ++m_offer; // a video answering after the panel went away gives nothing
  m_videoPending = false;
  if (auto* chance = m_oneMoreChanceButton.Get()) {
    chance->gameObject().SetActive(false);
    if (m_oneMoreChanceHandle) chance->onClick.Unsubscribe(m_oneMoreChanceHandle);
  }
  if (auto* giveUp = m_giveUpButton.Get()) {
    giveUp->gameObject().SetActive(false);
    if (m_giveUpHandle) giveUp->onClick.Unsubscribe(m_giveUpHandle);
  }
  m_oneMoreChanceHandle = m_giveUpHandle = 0;
}

// --- layout --------------------------------------------------------------------------------------------------

GamePanel& GamePanel::Build(Engine::Transform& canvasRoot, IMainScene& main) {
  using namespace Widgets;
  GameObject& root = Stretch(canvasRoot, ScreenNames::GamePanel);
  root.SetActive(false);
  Engine::Transform& r = root.transform();

  // The celebration: rays, the badge, and the word above it.
  GameObject& celebration = Place(r, "HoleCelebration", {0.5f, 0.5f}, {0, 40}, {800, 800});
  auto& sun =
      Picture(Place(celebration.transform(), "SunBurst", {0.5f, 0.5f}, {0, 0}, {420, 420}), "art/ui/main/sunburst");
  auto& birdie = Picture(Place(celebration.transform(), "BirdieBadge", {0.5f, 0.5f}, {0, 0}, {240, 240}),
                         "art/ui/main/badge_birdie");
  auto& eagle = Picture(Place(celebration.transform(), "EagleBadge", {0.5f, 0.5f}, {0, 0}, {240, 240}),
                        "art/ui/main/badge_eagle");
  auto& albatros = Picture(Place(celebration.transform(), "AlbatrosBadge", {0.5f, 0.5f}, {0, 0}, {240, 240}),
                           "art/ui/main/badge_albatros");
  GameObject& wordObject = Place(celebration.transform(), "HoleScoreWord", {0.5f, 1}, {0, -40}, {1040, 200});
  auto& layout = wordObject.AddComponent<Engine::UI::HorizontalLayoutGroup>();
  layout.childAlignment = Engine::UI::Alignment::MiddleCenter;
  layout.childControlWidth = true;
  layout.childForceExpandWidth = false;
  layout.childForceExpandHeight = false;
  layout.spacing = 4;
  auto& word = wordObject.AddComponent<WordAnimator>();
  word.fontSize = 140;

  // The putt tutorial's thumb.
  GameObject& container = Place(r, "GreenTutoContainer", {0.5f, 0.36f}, {0, 0}, {10, 10});
  auto& thumb = Picture(Place(container.transform(), "GreenTutoThumb", {0.5f, 0.5f}, {100, -40}, {160, 200}),
                        "art/ui/main/thumb");

  // One more chance (a video) and, a little later, give up.
  UI::PushButton& chance = MakeButton(r, "OneMoreChanceButton", {0.5f, 0}, {0, 430}, {660, 180}, "", 60);
  if (auto* label = chance.gameObject().GetComponentInChildren<Engine::UI::Text>()) {
    label->Localized("one_more_chance");
    RectTransform::Of(label->gameObject()).StretchToParent({130, 30, 12, 30});
  }
  auto& videoIcon =
      Picture(Place(chance.transform(), "OneMoreChanceVideoIcon", {0, 0.5f}, {88, 8}, {92, 74}), "art/ui/main/video");
  // The icon fades with the button when it is shown and hidden.
  chance.SetParts(chance.gameObject().GetComponent<Engine::UI::Image>(),
                  chance.gameObject().GetComponentInChildren<Engine::UI::Text>(), &videoIcon);
  UI::PushButton& giveUp = MakeButton(r, "GiveUpButton", {0.5f, 0}, {0, 230}, {440, 140}, "", 50);
  if (auto* label = giveUp.gameObject().GetComponentInChildren<Engine::UI::Text>()) label->Localized("give_up");

  auto& panel = root.AddComponent<GamePanel>();
  panel.m_main = &main;
  panel.m_oneMoreChanceButton = &chance;
  panel.m_giveUpButton = &giveUp;
  panel.m_birdieImage = &birdie;
  panel.m_eagleImage = &eagle;
  panel.m_albatrosImage = &albatros;
  panel.m_sunBurstImage = &sun;
  panel.m_greenTutoThumb = &thumb;
  panel.m_greenTutoContainer = &RectTransform::Of(container);
  panel.m_word = &word;
  panel.m_birdieColor = Engine::Color::FromHex("#7EC8E3");
  panel.m_eagleColor = Engine::Color::FromHex("#FF9F43");
  panel.m_albatrosColor = Engine::Color::FromHex("#FFC83D");
  panel.m_badgeBaseScale = birdie.transform().localScale();
  panel.m_sunBurstBaseScale = sun.transform().localScale();
  return panel;
}

} // namespace Quillo::Screens
