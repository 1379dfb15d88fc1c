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
const char* const UpgradeButtonNames[Autoplay::UpgradeCount] = {"StrengthUpgradeButton", "SpeedUpgradeButton",
                                                                "BounceUpgradeButton"};

} // namespace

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
  if (m_end.orbit && m_nextReady) {
    // The orbit panel was answered (the line is written) and the journey is over: the next game, on the world
    // travelled to.
    if (!m_orbitReported) Report();
    m_gamesInWorld = 0;
    if (done()) {
      app().RequestQuit();
      return;
    }
    NextGame();
    PlanVisits();
    return;
  }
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
  if (m_collected || m_end.orbit) return; // the card (or the orbit panel's journey) leads on by itself now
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
  PlanVisits();
}

} // namespace Quillo
