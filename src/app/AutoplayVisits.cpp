// The autoplay's visits between drives: the popups and panels it answers like a player (the rating, the gifts, a
// new golfer, the orbit panel, the seasonal panel), and the trips through the club house to another world.
#include "app/Autoplay.h"
#include "app/MainSceneManager.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "ui/UIDump.h"
#include "ui/UIErrors.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

namespace Quillo {

namespace {

// The popups and panels a player meets now and then between drives, and how the autoplay answers each, like a
// player would: it likes the game but rates later, takes every gift, picks the golfer it just unlocked, goes
// to the next world when an orbit offers it and stays in the game. `visit` names the answer in the game's line
// (null: not said); a screen answered with several taps is one visit.
struct Answer {
  const char* screen;
  const char* button;
  const char* visit;
  int lookFrames = 30; // the player looks at the screen this long before answering (it slides or spins in)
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
    {"OrbitPanel", "OrbitNextWorldButton", "orbitTravel", 120},
    {"ChristmasPanel", "ChristmasRewardButton", "seasonal"},
};
// Frames a screen the autoplay has no answer for may stay before it is closed with the back key.
constexpr int UnansweredFrames = 240;

// After this many games on its newest world the autoplay plays one game on the world before (a player going
// back to beat an old best), then travels on again.
constexpr int GamesBeforeLookingBack = 12;
// Frames a step of a club house trip may wait for its control before the trip is given up.
constexpr int ErrandStepFrames = 300;
// The step of a trip that waits for the journey the travel button started.
constexpr const char* TravelWait = "";

} // namespace

bool Autoplay::AnswerScreens() {
  Scene::MainSceneManager& main = *m_settings.main;
  UI::AUIManager& ui = main.ui();
  std::string screen;
  const void* shown = nullptr;
  if (UI::AUIPopup* popup = ui.activePopup(); popup && popup->gameObject().activeInHierarchy()) {
    screen = UI::ShortClassName(typeid(*popup));
    shown = popup;
  } else if (UI::AUIPanel* panel = ui.currentPanel(); panel && panel->gameObject().activeInHierarchy()) {
    const std::string name = UI::ShortClassName(typeid(*panel));
    for (const Answer& answer : Answers)
      if (name == answer.screen) {
        screen = name;
        shown = panel;
      }
  }
  if (screen.empty()) {
    m_unansweredFrames = 0;
    m_answered = nullptr;
    m_shown = nullptr;
    return false;
  }
  if (shown != m_shown) {
    m_shown = shown;
    m_shownFrames = 0;
  }
  ++m_shownFrames;
  // The new golfer is chosen once it has been presented (the choice takes the golfer the slide stops on).
  const bool presenting = screen == "CharacterUnlockPopup" && !static_cast<const UI::AUIPopup*>(shown)->IsClosable();
  for (const Answer& answer : Answers) {
    if (screen != answer.screen || presenting || m_shownFrames < answer.lookFrames) continue;
    if (TapNamed(answer.button)) {
      if (answer.visit && m_answered != shown) m_visits.emplace_back(answer.visit);
      m_answered = shown;
      m_unansweredFrames = 0;
      if (screen == "OrbitPanel" && m_phase == Phase::EndGame && m_end.orbit && !m_orbitReported) {
        // The orbit's game is over: its line is written on the world it was played on, before the journey.
        Report();
        m_orbitReported = true;
        if (done()) app().RequestQuit(); // the run's last game: no journey to wait for
      }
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

int Autoplay::selectedWorld() const { return m_settings.datas ? m_settings.datas->selectedWorldId() : 0; }

std::string Autoplay::WorldName(int world) const {
  if (world >= 0 && world < static_cast<int>(m_settings.worlds.size()))
    return m_settings.worlds[static_cast<std::size_t>(world)];
  return m_settings.planet;
}

bool Autoplay::ClubHouseOpen() const {
  const UI::AUIPanel* panel = m_settings.main->ui().currentPanel();
  return panel && panel->gameObject().activeInHierarchy() && UI::ShortClassName(typeid(*panel)) == "ClubHousePanel";
}

void Autoplay::PlanVisits() {
  m_errand.clear();
  m_errandStep = 0;
  m_errandFrames = 0;
  if (!m_settings.main || !m_settings.datas) return;
  const int world = selectedWorld();
  int to = -1;
  if (m_awayFrom >= 0) {
    to = m_awayFrom; // one game on the world before, and home again
    m_awayFrom = -1;
  } else if (world > 0 && m_gamesInWorld >= GamesBeforeLookingBack && m_settings.datas->IsWorldUnlocked(world - 1)) {
    to = world - 1;
    m_awayFrom = world;
  }
  if (to < 0) return;
  m_errandTarget = to;
  m_errand = {"ClubHouseButton",       "ClubHouseWorldTab", "WorldCard" + std::to_string(to),
              "ClubHouseTravelButton", TravelWait,          "ClubHouseBackButton"};
  m_phase = Phase::Errand;
}

void Autoplay::UpdateErrand() {
  if (m_errandStep >= m_errand.size()) {
    m_errand.clear();
    m_nextReady = false; // the journey's reset is not the end of the game to come
    m_phase = Phase::WaitArmed;
    return;
  }
  const std::string& step = m_errand[m_errandStep];
  bool passed = false;
  if (step == TravelWait) {
    passed = m_nextReady;
  } else if (step == "ClubHouseBackButton" && !ClubHouseOpen()) {
    passed = true; // the journey closed the club house already
  } else if (TapNamed(step)) {
    passed = true;
    if (step == "ClubHouseTravelButton") {
      Engine::Log::Info("autoplay", "club house: travelling to {} after game {} at frame {} of the run",
                        WorldName(m_errandTarget), m_played, app().time().frameCount());
      m_visits.emplace_back("clubHouseTravel");
      m_nextReady = false;
      m_gamesInWorld = 0;
    }
  }
  if (passed) {
    ++m_errandStep;
    m_errandFrames = 0;
    return;
  }
  if (++m_errandFrames > ErrandStepFrames) {
    // The club house did not offer what the trip needed: back to the game, the trip given up.
    Engine::Log::Warn("autoplay", "club house trip: {} never showed; going back to the game",
                      step.empty() ? "the journey's end" : step);
    if (m_errandStep > 0) app().input().QueueBack(); // the club house was opened: close it
    m_tapCooldown = TapCooldownFrames;
    m_awayFrom = -1;
    m_errand.clear();
    m_nextReady = false;
    m_phase = Phase::WaitArmed;
  }
}

} // namespace Quillo
