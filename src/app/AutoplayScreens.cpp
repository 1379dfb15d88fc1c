// The autoplay through the main scene's screens: the taps on the game panel's choice, the end-of-game card and
// the jackpot, and the shopping on the main panel's upgrade buttons.
#include "app/Autoplay.h"
#include "app/MainSceneManager.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "gameplay/GameManager.h"
#include "screens/endgame/EndGamePanel.h"
#include "screens/endgame/JackpotPanel.h"
#include "ui/UIDump.h"
#include "ui/UIErrors.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

namespace Quillo {

namespace {
// Frames between two taps on a screen: a button that was not ready yet (sliding in, counting) is tried again.
constexpr int TapCooldownFrames = 12;
const char* const UpgradeButtonNames[Autoplay::UpgradeCount] = {"StrengthUpgradeButton", "SpeedUpgradeButton",
                                                                "BounceUpgradeButton"};

// The popups and panels a player meets now and then between drives, and how the autoplay answers each, like a
// player would: it likes the game but rates later, takes every gift, picks the golfer it just unlocked, stays in
// its world after an orbit and stays in the game. `visit` names the answer in the game's line (null: not said).
struct Answer {
  const char* screen;
  const char* button;
  const char* visit;
};
constexpr Answer Answers[] = {
    {"RatingPopup", "RatingLikeYesButton", "rating"},
    {"RatingPopup", "RatingRateNoButton", nullptr},
    {"DailyGiftPopup", "DailyGiftCloseButton", "dailyGift"},
    {"GoldenBallPopup", "GoldenBallCloseButton", "goldenBall"},
    {"CharacterUnlockPopup", "ChooseGolferButton", "newGolfer"},
    {"NewWorldPopup", "NewWorldCloseButton", "newWorld"},
    {"OfflineEarningPopup", "OfflineEarningCollectButton", "offlineEarning"},
    {"OfflineEarningNotificationPopup", "OfflineEarningNotificationDecline", nullptr},
    {"LeaveGamePopup", "LeaveGameDeclineButton", nullptr},
    {"OrbitPanel", "OrbitCurrentWorldButton", "orbitStay"},
    {"ChristmasPanel", "ChristmasRewardButton", "seasonal"},
};
// Frames a screen the autoplay has no answer for may stay before it is closed with the back key.
constexpr int UnansweredFrames = 240;
} // namespace

bool Autoplay::AnswerScreens() {
  Scene::MainSceneManager& main = *m_settings.main;
  UI::AUIManager& ui = main.ui();
  std::string screen;
  if (UI::AUIPopup* popup = ui.activePopup(); popup && popup->gameObject().activeInHierarchy())
    screen = UI::ShortClassName(typeid(*popup));
  else if (UI::AUIPanel* panel = ui.currentPanel(); panel && panel->gameObject().activeInHierarchy()) {
    const std::string name = UI::ShortClassName(typeid(*panel));
    for (const Answer& answer : Answers)
      if (name == answer.screen) screen = name;
  }
  if (screen.empty()) {
    m_unansweredFrames = 0;
    return false;
  }
  for (const Answer& answer : Answers) {
    if (screen != answer.screen) continue;
    if (TapNamed(answer.button)) {
      if (answer.visit) m_visits.emplace_back(answer.visit);
      m_unansweredFrames = 0;
      return true;
    }
  }
  // A popup the autoplay has no answer for (or whose button is not ready yet): wait, then back out of it.
  if (++m_unansweredFrames > UnansweredFrames && !m_upPending && m_tapCooldown == 0) {
    Engine::Log::Warn("autoplay", "no answer for {}: backing out of it", screen);
    app().input().QueueBack();
    m_tapCooldown = TapCooldownFrames;
    m_unansweredFrames = 0;
  }
  return true;
}

void Autoplay::StartScreens() {
  Scene::MainSceneManager& main = *m_settings.main;
  m_jackpotRandom.Seed(app().random().NextU32());
  if (Scene::MainScene::UI::JackpotPanel* jackpot = main.jackpotPanel()) jackpot->SetRandom(&m_jackpotRandom);
  if (Scene::MainScene::UI::EndGamePanel* card = main.endGamePanel())
    m_collectHandle = card->onCoinsCollected.Subscribe([this](const Scene::MainScene::UI::EndGameCollection& c) {
      m_collected = true;
      m_collectedCoins = c.coins;
      m_tripled = c.tripled;
      m_jackpot = c.jackpotMultiplier;
    });
  m_readyHandle = main.onNextGameReady.Subscribe([this] { m_nextReady = true; });
  m_settings.green.decide = [this](char kind) { return DecideOnScreen(kind); };
}

void Autoplay::StopScreens() {
  Scene::MainSceneManager* main = m_settings.main;
  if (!main) return;
  if (m_collectHandle)
    if (Scene::MainScene::UI::EndGamePanel* card = main->endGamePanel())
      card->onCoinsCollected.Unsubscribe(m_collectHandle);
  if (m_readyHandle) main->onNextGameReady.Unsubscribe(m_readyHandle);
  m_collectHandle = m_readyHandle = 0;
}

bool Autoplay::TapNamed(const std::string& name) {
  if (m_upPending || m_tapCooldown > 0) return false;
  const std::optional<Engine::Vec2> at = UI::FindVisibleControl(app(), name);
  if (!at) return false;
  Engine::PointerEvent down;
  down.kind = Engine::PointerEvent::Kind::Down;
  down.fingerId = 1; // not the finger the putts use
  down.position = *at;
  app().input().QueuePointer(down);
  m_upPending = true;
  m_upAt = *at;
  m_tapCooldown = TapCooldownFrames;
  return true;
}

bool Autoplay::DecideOnScreen(char kind) {
  const char* button = kind == 'c' ? "OneMoreChanceButton" : "GiveUpButton";
  if (!TapNamed(button)) return false;
  Decide(kind);
  return true;
}

void Autoplay::UpdateEndGame() {
  Scene::MainSceneManager& main = *m_settings.main;
  ++m_phaseFrames;
  if (m_nextReady) {
    // The card was left and the next game is ready: shopping comes next.
    m_phase = Phase::Shop;
    m_phaseFrames = 0;
    return;
  }
  if (m_phaseFrames > static_cast<long long>(m_settings.maxEndGameSeconds * 60.0)) {
    Engine::Log::Warn("autoplay", "the end of game {} did not lead on by itself; resetting", m_played + 1);
    main.ResetGame();
    m_phaseFrames = 0;
    return;
  }
  if (m_collected) return; // the card leads on by itself now
  const Scene::MainScene::UI::JackpotPanel* jackpot = main.jackpotPanel();
  if (jackpot && jackpot->gameObject().activeInHierarchy()) {
    if (!jackpot->hasPlayedJackpot())
      TapNamed("JackpotSpinButton");
    else
      TapNamed("JackpotCollectButton");
    return;
  }
  if (TapNamed("JackpotButton")) return;
  // Three times the coins for a rewarded video when one can be watched (the video pays once it reports); a
  // video that fails leaves the plain collection.
  if (!m_tripleTried && main.CanWatchRewardedVideo() && TapNamed("TripleButton")) {
    m_tripleTried = true;
    return;
  }
  if (main.videoPending()) return;
  TapNamed("CollectButton");
}

void Autoplay::UpdateShop() {
  GameDatas* datas = m_settings.datas;
  const GameSettings* prices = m_settings.prices;
  ++m_phaseFrames;
  if (m_upPending || m_tapCooldown > 0) return;
  if (m_tappedType >= 0) {
    // The last tap bought a level when the wallet paid for it; a button that did not sell ends the shopping.
    const bool sold = datas->coins() < m_coinsBeforeTap;
    if (sold) m_bought.push_back(m_tappedType);
    m_tappedType = -1;
    if (!sold) {
      AfterReport();
      return;
    }
  }
  int best = -1;
  std::uint64_t bestPrice = 0;
  if (datas && prices) {
    const int lastGoal = static_cast<int>(prices->characterUnlockDistance.size()) - 1;
    const bool worldDone = lastGoal >= 0 && static_cast<float>(datas->GetWorldBestScore(datas->selectedWorldId())) >=
                                                prices->GetGoalDistance(lastGoal);
    for (int type = 0; !worldDone && type < UpgradeCount; ++type) {
      const std::uint64_t price = prices->GetUpgradePrice(datas->GetUpgradeLevel(type));
      if (best < 0 || price < bestPrice) {
        best = type;
        bestPrice = price;
      }
    }
  }
  if (best < 0 || bestPrice > datas->coins()) {
    AfterReport();
    return;
  }
  m_coinsBeforeTap = datas->coins();
  if (!TapNamed(UpgradeButtonNames[best])) {
    if (m_phaseFrames > 120) AfterReport(); // the button never showed
    return;
  }
  m_tappedType = best;
  m_tapCooldown = 4; // the click lands with the lift, a frame after the touch
}

void Autoplay::AfterReport() {
  Report();
  if (done()) {
    app().RequestQuit();
    return;
  }
  NextGame();
}

} // namespace Quillo
