// --world outside autoplay: the game that opens plays the asked world instead of the saved one.
#include "unit/PlatformTempFolder.h"

#include "app/DriveLoop.h"
#include "app/GameScenes.h"
#include "app/GameplayScene.h"
#include "app/PlayerDataLoader.h"
#include "data/GameAssets.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/HeadlessDriver.h"
#include "gameplay/GameContext.h"
#include "gameplay/GameManager.h"
#include "world/PlanetManager.h"

#include <gtest/gtest.h>

namespace {

// What one start of the game left behind, copied out while the game still ran. A selected of -1
// means no player data was found, and an empty planet means no drive loop, game manager or planet
// was there to read.
struct Opened {
  int selected = -1;
  std::string planet;
};

// Starts the game as main does (boot scene, then the main scene) with `world` from the command line.
Opened OpenTheGame(const std::string& world) {
  PlatformTest::TempFolder folder;
  // The data folder, the shared preferences and the run options outlive this call, so each is put
  // back at the end for the next start.
  const std::string previousFolder = Engine::DataFolder::Path();
  Engine::DataFolder::Init(folder.path());
  Engine::Preferences prefs(folder.File("prefs.json"));
  Engine::Preferences::SetShared(&prefs);
  Opened out;
  {
    // The inner block destroys the driver, and the game with it, while the preferences and the
    // temporary folder still exist.
    Engine::Testing::HeadlessDriver driver;
    // Set before the boot scene loads, so the asked world is in place when scene code first runs.
    Quillo::DriveLoop::SetRunOptions({false, 0, world});
    Quillo::RegisterGameScenes(driver.app().scenes());
    EXPECT_TRUE(driver.LoadScene("InitScene"));
    driver.Frames(3);
    if (Quillo::GameDatas* datas = Quillo::PlayerDataLoader::datas()) out.selected = datas->selectedWorldId();
    if (auto* loop = driver.app().scenes().activeScene().FindObjectOfType<Quillo::DriveLoop>())
      if (Quillo::GameManager* gm = loop->game().gameManager; gm && gm->m_planet)
        out.planet = gm->m_planet->gameObject().name();
  }
  Quillo::DriveLoop::SetRunOptions({});
  Engine::Preferences::SetShared(nullptr);
  Engine::DataFolder::Init(previousFolder);
  return out;
}

TEST(LaunchWorldTest, TheWorldAskedForOnTheCommandLineIsPlayedInANormalRun) {
  Quillo::GameAssets assets = Quillo::GameAssets::Load();
  Quillo::GameContext context;
  context.assets = &assets;
  // The index must be above 0, because 0 is what a start on an empty folder selects.
  const int glacier = Quillo::FindWorld(context, "glacier");
  ASSERT_GT(glacier, 0) << "the catalogue has a glacier world after the first";

  const Opened saved = OpenTheGame("");
  EXPECT_EQ(saved.selected, 0);
  const Opened asked = OpenTheGame("glacier");
  EXPECT_EQ(asked.selected, glacier);
  EXPECT_NE(asked.planet.find("glacier"), std::string::npos) << asked.planet;
  EXPECT_EQ(saved.planet.find("glacier"), std::string::npos) << saved.planet;
  // The index written as text must select the same world as the name.
  EXPECT_EQ(OpenTheGame(std::to_string(glacier)).selected, glacier);
}

} // namespace
