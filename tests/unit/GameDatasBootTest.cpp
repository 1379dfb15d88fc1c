// The boot scene loads the player's data when the game starts and saves what changed when it stops.
#include "PlatformTempFolder.h"
#include "SaveFileTestSupport.h"

#include "app/GameScenes.h"
#include "app/PlayerDataLoader.h"
#include "data/save/SaveFileFormat.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

namespace {

// Points the process-wide data folder and shared preferences at a temporary folder, then runs the
// boot scene for two frames under a headless driver. The driver lives in an inner block, so
// leaving the block is the game stopping. The changed diamonds and music volume must reach the
// disk from that alone, with no explicit save call.
TEST(GameDatasBoot, TheBootSceneLoadsThePlayersDataAndSavesItWhenTheGameStops) {
  PlatformTest::TempFolder folder;
  const std::string previousFolder = Engine::DataFolder::Path();
  Engine::DataFolder::Init(folder.path());
  Engine::Preferences prefs(folder.File("prefs.json"));
  Engine::Preferences::SetShared(&prefs);
  {
    Engine::Testing::HeadlessDriver driver;
    Quillo::RegisterGameScenes(driver.app().scenes());
    ASSERT_TRUE(driver.LoadScene("InitScene"));
    driver.Frames(2);
    Quillo::GameDatas* datas = Quillo::PlayerDataLoader::datas();
    ASSERT_NE(datas, nullptr);
    EXPECT_TRUE(Engine::Files::Exists(folder.File("product.sav"))) << "a first start writes its file at once";
    datas->SetDiamonds(9);
    datas->SetMusicVolume(0.5f);
  }
  EXPECT_EQ(Quillo::PlayerDataLoader::datas(), nullptr);
  Quillo::GameDatas::SavedDatas saved;
  std::string error;
  ASSERT_TRUE(Quillo::Save::Deserialize(SaveTest::ReadFile(folder.File("product.sav")), saved, error)) << error;
  EXPECT_EQ(saved.diamonds, 9);
  EXPECT_FLOAT_EQ(prefs.GetFloat(Quillo::GameDatas::PlayerPrefKey::MusicVolume), 0.5f);

  // prefs is a local, so the shared pointer is cleared before it goes out of scope.
  Engine::Preferences::SetShared(nullptr);
  Engine::DataFolder::Init(previousFolder);
}

} // namespace
