/*
 * Checks how asset paths turn into files and cached objects, and how prefabs are built by name.
 * The fixture's Put writes files into two temporary roots, and the store searches the build root
 * before the source root. A failed load comes back as null or an empty optional instead of an
 * exception. Results and failures alike stay cached until ClearCache, so a file has to be in place
 * before its path is first loaded. The prefab test uses no asset files but needs a scene loaded by
 * the headless driver.
 */
#include "engine/assets/ResourceStore.h"
#include "engine/assets/PrefabRegistry.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/testing/HeadlessDriver.h"

#include "unit/PlatformTempFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>

using Engine::ResourceStore;
namespace Files = Engine::Files;

namespace {

struct Tuning {
  int holes = 0;
  float gravity = 0;
};
// The JSON library finds this function by argument-dependent lookup, so it has to stay in the
// namespace of Tuning. at() throws on a missing key and get_to on a wrong type, which ReadJson has
// to turn into an empty optional.
void from_json(const nlohmann::json& j, Tuning& t) {
  j.at("holes").get_to(t.holes);
  j.at("gravity").get_to(t.gravity);
}

// Two asset folders, as a build has: the build's (generated) and the source tree's (committed).
class ResourceStoreTest : public ::testing::Test {
protected:
  void Put(const PlatformTest::TempFolder& root, const std::string& relative, const std::string& text) {
    std::string path = root.File(relative);
    // A failed ASSERT leaves Put only and the calling test runs on, with the failure recorded. The
    // folder part is cut off at the last slash and made first, since relative may name folders
    // that do not exist yet.
    ASSERT_TRUE(Files::EnsureDirectory(path.substr(0, path.find_last_of('/'))));
    ASSERT_TRUE(Files::WriteAtomically(path, text));
  }
  // These stay above store: members are built in declaration order and the store's initializer
  // reads both paths.
  PlatformTest::TempFolder build, source;
  ResourceStore store{{build.path(), source.path()}};
};

TEST_F(ResourceStoreTest, PathsResolveUnderResourcesOrDirectlyBuildFolderFirst) {
  Put(source, "resources/Orvane/OVCoreSettings.json", R"({"from": "source"})");
  Put(source, "config/GameConfig.json", R"({"from": "source"})");
  Put(build, "config/GameConfig.json", R"({"from": "build"})");

  EXPECT_EQ(store.Resolve("Orvane/OVCoreSettings", ".json"), source.File("resources/Orvane/OVCoreSettings.json"));
  EXPECT_EQ(store.Resolve("config/GameConfig", ".json"), build.File("config/GameConfig.json"));
  EXPECT_EQ(store.Json("Orvane/OVCoreSettings")->at("from"), "source") << "a file only the source tree has";
  EXPECT_EQ(store.Json("config/GameConfig")->at("from"), "build");
  // ResolveFile takes the name with its extension in it, where Resolve gets the extension as a
  // second argument.
  EXPECT_EQ(store.ResolveFile("config/GameConfig.json"), build.File("config/GameConfig.json"));
}

TEST_F(ResourceStoreTest, MissingOrBrokenJsonFallsBackQuietlyForTheCaller) {
  Put(source, "config/Broken.json", R"({"holes": 3, )");
  Put(source, "config/Empty.json", "");
  Put(source, "config/Shape.json", R"({"holes": "three", "gravity": 1})");
  Put(source, "config/Good.json", R"({"holes": 3, "gravity": -9.5})");

  const char* failing[] = {"config/Missing", "config/Broken", "config/Empty"};
  for (const char* path : failing) {
    SCOPED_TRACE(path);
    EXPECT_EQ(store.Json(path), nullptr);
    EXPECT_FALSE(store.LoadJson(path).has_value());
    EXPECT_FALSE(store.ReadJson<Tuning>(path).has_value());
  }
  EXPECT_FALSE(store.ReadJson<Tuning>("config/Shape").has_value()) << "valid JSON of the wrong shape";
  std::optional<Tuning> good = store.ReadJson<Tuning>("config/Good");
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ(good->holes, 3);
  EXPECT_EQ(good->gravity, -9.5f);
}

TEST_F(ResourceStoreTest, LoadsAreCachedUntilCleared) {
  Put(source, "config/A.json", "1");
  // Holding this pointer keeps the first object alive, so an equal address later cannot belong to
  // a new object in reused memory.
  auto first = store.Json("config/A");
  Put(source, "config/A.json", "2");
  EXPECT_EQ(store.Json("config/A"), first) << "same object, not read again";
  EXPECT_EQ(store.Json("config/Late"), nullptr);
  Put(source, "config/Late.json", "3");
  EXPECT_EQ(store.Json("config/Late"), nullptr) << "a failure is remembered too";
  store.ClearCache();
  EXPECT_EQ(*store.Json("config/A"), 2);
  EXPECT_EQ(*store.Json("config/Late"), 3);
}

TEST_F(ResourceStoreTest, PathsThatLeaveTheAssetFoldersAreRefused) {
  // Followed from inside resources, ../secret would name this file, so its refusal is about the
  // path and not about a file that is missing.
  Put(build, "secret.json", R"({"x": 1})");
  Put(source, "resources/v1..2.json", R"({"x": 1})");
  const char* refused[] = {"../secret", "resources/../../secret", "/etc/passwd", "..", ""};
  for (const char* path : refused) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(store.Resolve(path, ".json").has_value());
    EXPECT_EQ(store.Json(path), nullptr);
    EXPECT_FALSE(store.ReadText(path).has_value());
  }
  EXPECT_NE(store.Json("v1..2"), nullptr) << "dots inside a name are not a way up";
  // v1..2 and the first step up cancel out, which leaves ../secret. The path has to be followed as
  // a whole, not judged by how it starts.
  EXPECT_FALSE(store.Resolve("v1..2/../../secret", ".json").has_value());
}

struct Clip {
  std::string text;
};

TEST_F(ResourceStoreTest, OtherKindsPlugInWithTheirOwnLoader) {
  Put(source, "audio/hit.wav", "RIFF-hit");
  Put(source, "audio/swing.ogg", "OGG-swing");
  Put(source, "audio/bad.wav", "broken");
  int reads = 0;
  // The counter is captured by reference and the store outlives the test body, so no clip may be
  // loaded once the body has ended.
  store.RegisterLoader<Clip>({".wav", ".ogg"}, [&reads](const std::string& file) -> std::shared_ptr<Clip> {
    ++reads;
    std::string bytes = Files::ReadAll(file).value_or("");
    if (bytes == "broken") throw std::runtime_error("bad header");
    return std::make_shared<Clip>(Clip{bytes});
  });
  ASSERT_NE(store.Load<Clip>("audio/hit"), nullptr);
  EXPECT_EQ(store.Load<Clip>("audio/hit")->text, "RIFF-hit");
  EXPECT_EQ(store.Load<Clip>("audio/swing")->text, "OGG-swing") << "second extension";
  EXPECT_EQ(store.Load<Clip>("audio/bad"), nullptr) << "a throwing loader does not reach the caller";
  EXPECT_EQ(store.Load<Clip>("audio/none"), nullptr);
  // hit is loaded twice but read once, swing and bad are read once each, and none has no file to
  // give the loader: 1 + 1 + 1 = 3.
  EXPECT_EQ(reads, 3);
  EXPECT_EQ(store.Load<Tuning>("config/Good"), nullptr) << "no loader for that type";
}

TEST(ResourceStoreRoots, DefaultIsTheBuildFolderThenTheSourceTree) {
  ResourceStore store;
  ASSERT_EQ(store.roots().size(), 2u);
  EXPECT_EQ(store.roots()[0], std::string(QUILLO_BUILD_ASSETS) + "/");
  EXPECT_EQ(store.roots()[1], std::string(QUILLO_SOURCE_ASSETS) + "/");
}

TEST(ResourcePrefabs, InstantiateByNameUnderAParent) {
  Engine::Testing::HeadlessDriver driver;
  driver.RegisterScene("Test", [](Engine::Scene&) {});
  ASSERT_TRUE(driver.LoadScene("Test"));
  Engine::Scene& scene = driver.scene();

  Engine::PrefabRegistry prefabs;
  // The factory passes parent on to CreateObject itself and returns the top object of what it
  // built. Sparkle hangs below the coin, which the path Holder/Coin/Sparkle checks.
  prefabs.Register("Coin", [](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
    Engine::GameObject& coin = s.CreateObject("Coin", parent);
    s.CreateObject("Sparkle", &coin.transform());
    return coin;
  });
  Engine::GameObject& holder = scene.CreateObject("Holder");
  Engine::GameObject* coin = prefabs.Instantiate("Coin", scene, &holder.transform());
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->transform().parent(), &holder.transform());
  EXPECT_EQ(scene.Find("Holder/Coin/Sparkle") != nullptr, true);
  EXPECT_EQ(prefabs.Instantiate("Coin", scene)->transform().parent(), nullptr);

  EXPECT_EQ(prefabs.Instantiate("Goldfish", scene), nullptr);
  EXPECT_TRUE(prefabs.Has("Coin"));
  EXPECT_EQ(prefabs.Names(), std::vector<std::string>{"Coin"});
  // After this the name behaves like one that was never registered: null, not an error.
  prefabs.Unregister("Coin");
  EXPECT_EQ(prefabs.Instantiate("Coin", scene), nullptr);
}

} // namespace
