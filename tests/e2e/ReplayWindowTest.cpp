// Games played as in a window (the real game opened on a fresh data folder, the screens leading, frames of
// uneven length as a display gives them) are recorded into the data folder's replays/ and replay to the very
// end they had: each world, the developer's forced perfect game and orbit shot. The ghost of the best drive
// comes after the first best drive and the settings' switch hides and shows it at once.
#include "unit/PlatformTempFolder.h"

#include "app/Autoplay.h"
#include "app/DriveLoop.h"
#include "app/GameScenes.h"
#include "app/GameplayScene.h"
#include "app/LaunchOptions.h"
#include "app/MainSceneManager.h"
#include "app/PlayerDataLoader.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/HeadlessDriver.h"
#include "gameplay/GameManager.h"
#include "gameplay/GhostBall.h"
#include "gameplay/Replay.h"
#include "screens/system/SettingsPanel.h"
#include "ui/UIDump.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace {

using State = Quillo::GameManager::GameState;

// The real game in a data folder of its own, run frame by frame on a display-like clock.
class WindowGame {
public:
  explicit WindowGame(const std::string& world) {
    m_previousFolder = Engine::DataFolder::Path();
    Engine::DataFolder::Init(m_folder.path());
    m_prefs = std::make_unique<Engine::Preferences>(m_folder.File("prefs.json"));
    Engine::Preferences::SetShared(m_prefs.get());
    m_driver = std::make_unique<Engine::Testing::HeadlessDriver>();
    Quillo::DriveLoop::SetRunOptions({false, 0, world});
    Quillo::RegisterGameScenes(m_driver->app().scenes());
    EXPECT_TRUE(m_driver->LoadScene("InitScene"));
    m_clock.Seed(7);
    for (int i = 0; i < 600 && !gm(); ++i)
      Frame();
  }
  ~WindowGame() {
    m_driver->scene().DestroyAllNow();
    m_driver.reset();
    Quillo::DriveLoop::SetRunOptions({});
    Engine::Preferences::SetShared(nullptr);
    Engine::DataFolder::Init(m_previousFolder);
  }

  Quillo::GameManager* gm() {
    auto* loop = m_driver->app().scenes().activeScene().FindObjectOfType<Quillo::DriveLoop>();
    return loop ? loop->game().gameManager : nullptr;
  }
  Quillo::DriveLoop& loop() { return *m_driver->app().scenes().activeScene().FindObjectOfType<Quillo::DriveLoop>(); }
  Engine::Testing::HeadlessDriver& driver() { return *m_driver; }
  Engine::Preferences& prefs() { return *m_prefs; }
  std::string Replays(const std::string& name) { return m_folder.File("replays/" + name); }

  // One frame of a display's uneven rhythm: about 1/60 s give or take a millisecond, now and then a long one.
  void Frame() {
    std::int64_t ns = 16'666'667 + m_clock.Range(-900'000, 900'000);
    if (m_clock.Range(0, 50) == 0) ns = 41'000'000 + m_clock.Range(0, 9'000'000);
    m_driver->app().RunFrame(static_cast<double>(ns) / 1e9);
  }
  bool FramesUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      Frame();
  }
  bool TapControl(const std::string& name) {
    const auto at = Quillo::UI::FindVisibleControl(m_driver->app(), name);
    if (!at) return false;
    m_driver->Tap(*at, 1);
    return true;
  }

private:
  PlatformTest::TempFolder m_folder;
  std::string m_previousFolder;
  std::unique_ptr<Engine::Preferences> m_prefs;
  std::unique_ptr<Engine::Testing::HeadlessDriver> m_driver;
  Engine::Random m_clock;
};

// What the game showed when it ended.
struct Ended {
  int distance = -1, coins = -1;
  Quillo::GameManager::HoleScores holeScore = Quillo::GameManager::HoleScores::None;
  bool orbit = false;
};

// Plays `file` as `--replay FILE` does: its line and exit code.
std::string Play(const std::string& file, int& code, std::string& errors) {
  Engine::Preferences prefs;
  Engine::Preferences::SetShared(&prefs);
  Engine::Testing::HeadlessDriver driver;
  Quillo::LaunchOptions options;
  options.headless = true;
  options.replay = file;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  code = Quillo::RunAutoplayReplay(driver.app(), options);
  std::string out = testing::internal::GetCapturedStdout();
  errors = testing::internal::GetCapturedStderr();
  Engine::Preferences::SetShared(nullptr);
  return out;
}

struct WindowCase {
  const char* name;
  const char* world;
  // Plays the drive once the tee is armed; true when the game ends with an orbit rather than at rest.
  std::function<bool(WindowGame&)> drive;
  const char* kinds = ""; // input kinds the recorded file must hold
};

TEST(ReplayWindowTest, GamesPlayedAsInAWindowReplayToTheEndTheyHad) {
  auto tapAfter = [](int frames) {
    return [frames](WindowGame& g) {
      g.Frames(frames);
      g.driver().Primary();
      return false;
    };
  };
  const WindowCase cases[] = {
      {"a drive on the meadow", "meadow", tapAfter(37)},
      {"a drive on the dunes", "dunes", tapAfter(61)},
      {"a drive on the glacier", "glacier", tapAfter(14)},
      {"a drive on the lagoon", "lagoon", tapAfter(88)},
      {"the forced perfect game", "meadow",
       [](WindowGame& g) {
         g.gm()->ForcePerfectGame();
         return false;
       },
       "p"},
      {"a drive that went to the background in flight", "glacier",
       [](WindowGame& g) {
         g.Frames(40);
         g.driver().Primary();
         g.Frames(50);
         g.driver().Pause();
         g.Frames(20);
         g.driver().Resume();
         return false;
       },
       "tfF"},
      {"a drive after travelling to another world", "meadow",
       [](WindowGame& g) {
         // The planet is rebuilt, its decorations drawn again, and the game reset there.
         bool reset = false;
         g.gm()->onReset.Subscribe([&] { reset = true; });
         g.driver().scene().FindObjectOfType<Quillo::Scene::MainSceneManager>()->OnWorldChange(2);
         EXPECT_TRUE(g.FramesUntil([&] { return reset && g.gm()->armed(); }, 600));
         g.Frames(23);
         g.driver().Primary();
         return false;
       }},
      {"the forced orbit shot", "dunes",
       [](WindowGame& g) {
         Quillo::GameDatas& datas = *Quillo::PlayerDataLoader::datas();
         for (std::size_t i = 0; i < Quillo::GameSettings{}.characterUnlockDistance.size(); ++i)
           datas.IncrementWorldCurrentGoal(datas.selectedWorldId());
         g.gm()->ForceOrbitShot();
         return true;
       },
       "o"},
  };
  PlatformTest::TempFolder kept;
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = kept.File("game.json");
    Ended ended;
    {
      WindowGame game(c.world);
      Quillo::GameManager* gm = game.gm();
      ASSERT_NE(gm, nullptr);
      ASSERT_TRUE(game.FramesUntil([&] { return gm->armed(); }, 600));
      bool over = false;
      gm->onGameOver.Subscribe([&] { over = true; });
      gm->onOrbit.Subscribe([&] { over = true; });
      const bool orbit = c.drive(game);
      ASSERT_TRUE(game.FramesUntil([&] { return over; }, 60 * 60));
      ended = {gm->distance(), gm->lastEarnedCoins(), gm->holeScore(), gm->isPlayingOrbitalShot()};
      EXPECT_EQ(ended.orbit, orbit);
      game.Frames(2);
      // The game's file (a game cut short by a travel is not kept), out of the data folder that goes with the
      // game.
      std::string newest;
      for (const auto& e : std::filesystem::directory_iterator(game.Replays("")))
        if (e.path().filename().string().rfind("game-", 0) == 0) newest = std::max(newest, e.path().string());
      ASSERT_FALSE(newest.empty());
      std::filesystem::copy_file(newest, file, std::filesystem::copy_options::overwrite_existing);
      const auto recorded = Quillo::Replay::ReadFile(file);
      ASSERT_TRUE(recorded.replay) << recorded.error;
      for (const char* k = c.kinds; *k; ++k) {
        bool held = false;
        for (const Quillo::ReplayInput& in : recorded.replay->inputs)
          held = held || static_cast<char>(in.kind) == *k;
        EXPECT_TRUE(held) << "no input '" << *k << "' in the file";
      }
    }
    int code = -1;
    std::string errors;
    const std::string out = Play(file, code, errors);
    ASSERT_EQ(code, 0) << errors;
    const auto line = nlohmann::json::parse(out);
    EXPECT_EQ(line["distance"].get<int>(), ended.distance);
    EXPECT_EQ(line["lastEarnedCoins"].get<int>(), ended.coins);
    static const char* const holes[] = {"None", "Birdie", "Eagle", "Albatros"};
    EXPECT_EQ(line["holeScore"].get<std::string>(), holes[static_cast<int>(ended.holeScore)]);
    if (std::string(c.name).find("perfect") != std::string::npos) {
      EXPECT_TRUE(line["perfect"].get<bool>());
    }
    if (ended.orbit) {
      const Quillo::Replay::Parsed parsed = Quillo::Replay::ReadFile(file);
      ASSERT_TRUE(parsed.replay);
      EXPECT_EQ(parsed.replay->result.landing, "Orbit");
    }
  }
}

// The settings' ghost switch and the ghost read the same preference.
static_assert(std::string_view(Quillo::GhostBall::EnabledKey) ==
              std::string_view(Quillo::Screens::AccessibilitySettings::GhostEnabledKey));

// No ghost before any best drive; from the first best drive on the next drive has its ghost beside it, seen
// by default, and the settings' switch hides it and shows it again at once, in the middle of the flight.
TEST(ReplayWindowTest, TheGhostComesAfterTheFirstBestDriveAndTheSwitchHidesItAtOnce) {
  WindowGame game("meadow");
  Quillo::GameManager* gm = game.gm();
  ASSERT_NE(gm, nullptr);
  Quillo::GhostBall* ghost = game.driver().scene().FindObjectOfType<Quillo::GhostBall>();
  ASSERT_NE(ghost, nullptr);
  EXPECT_TRUE(ghost->path().empty());
  bool over = false, reset = false;
  gm->onGameOver.Subscribe([&] { over = true; });
  gm->onReset.Subscribe([&] { reset = true; });

  // A first start is greeted by the daily gift: the player closes it before the first drive.
  ASSERT_TRUE(game.FramesUntil([&] { return game.TapControl("DailyGiftCloseButton"); }, 600));
  ASSERT_TRUE(game.FramesUntil(
      [&] { return !Quillo::UI::FindVisibleControl(game.driver().app(), "DailyGiftCloseButton"); }, 600));
  ASSERT_TRUE(game.FramesUntil([&] { return gm->armed(); }, 600));
  game.driver().Primary();
  ASSERT_TRUE(game.FramesUntil([&] { return over; }, 60 * 60));
  EXPECT_FALSE(ghost->shown()); // the first drive had no best to race
  ASSERT_GT(gm->distance(), 0);
  // The end-of-game card is collected and the next drive stands at the tee with the best drive's flight.
  for (int i = 0; i < 60 * 30 && !reset; ++i) {
    if (i % 12 == 0) game.TapControl("CollectButton");
    game.Frame();
  }
  ASSERT_TRUE(reset);
  game.Frames(2);
  const auto best = Quillo::Replay::ReadFile(game.Replays("best-meadow.json"));
  ASSERT_TRUE(best.replay) << best.error;
  ASSERT_GT(best.replay->ghost.size(), 10u);
  EXPECT_EQ(ghost->path().size(), best.replay->ghost.size());

  ASSERT_TRUE(game.FramesUntil([&] { return gm->armed(); }, 600));
  game.driver().Primary();
  ASSERT_TRUE(game.FramesUntil([&] { return ghost->step() > 5; }, 300));
  EXPECT_TRUE(ghost->flying());
  EXPECT_TRUE(ghost->shown()); // on by default
  Quillo::Screens::AccessibilitySettings::SetGhostEnabled(false);
  game.Frames(1);
  EXPECT_FALSE(ghost->shown());
  EXPECT_TRUE(ghost->flying()); // still keeping pace, unseen
  Quillo::Screens::AccessibilitySettings::SetGhostEnabled(true);
  game.Frames(1);
  EXPECT_TRUE(ghost->shown());
  EXPECT_EQ(game.prefs().GetInt(Quillo::GhostBall::EnabledKey, -1), 1);

  // That second game, begun from the reset with the ghost beside it, replays to its end too.
  over = false;
  ASSERT_TRUE(game.FramesUntil([&] { return over; }, 60 * 60));
  game.Frames(2);
  int code = -1;
  std::string errors;
  const auto line = nlohmann::json::parse(Play(game.Replays("game-000002.json"), code, errors));
  EXPECT_EQ(code, 0) << errors;
  EXPECT_EQ(line["distance"].get<int>(), gm->distance());
  EXPECT_EQ(line["game"].get<int>(), 2);
}

} // namespace
