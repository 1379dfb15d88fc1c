// Taking down big subtrees at once (a planet with thousands of decorations): children go before their
// parent, the last made first, and the scene stays readable from the hooks that run meanwhile.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

class Witness final : public Component {
public:
  Witness(std::vector<std::string>& log, std::size_t& seen) : m_log(log), m_seen(seen) {}
  void OnDestroy() override {
    m_log.push_back(gameObject().name());
    // The scene is half taken down here: looking around must still be safe.
    Scene& scene = gameObject().scene();
    m_seen = scene.objectCount();
    for (GameObject* root : scene.RootObjects())
      EXPECT_FALSE(root->name().empty());
    EXPECT_NE(scene.Find("Keep"), nullptr);
  }

private:
  std::vector<std::string>& m_log;
  std::size_t& m_seen;
};

TEST(CoreSceneDestroy, ABigSubtreeGoesChildrenFirstLastMadeFirstAndTheSceneStaysReadable) {
  Testing::HeadlessDriver driver;
  driver.RegisterScene("Test", [](Scene&) {});
  ASSERT_TRUE(driver.LoadScene("Test"));
  Scene& scene = driver.scene();
  std::vector<std::string> log;
  std::size_t seen = 0;
  scene.CreateObject("Keep");
  GameObject& parent = scene.CreateObject("Parent");
  parent.AddComponent<Witness>(log, seen);
  const int kids = 3000;
  for (int i = 0; i < kids; ++i) {
    GameObject& kid = scene.CreateObject("Kid" + std::to_string(i), &parent.transform());
    if (i < 2 || i >= kids - 2) kid.AddComponent<Witness>(log, seen);
  }
  GameObject& after = scene.CreateObject("After");
  ASSERT_EQ(scene.objectCount(), static_cast<std::size_t>(kids + 3));

  GameObject::Destroy(&parent);
  driver.Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"Kid2999", "Kid2998", "Kid1", "Kid0", "Parent"}));
  EXPECT_EQ(scene.objectCount(), 2u);
  EXPECT_EQ(scene.Find("After"), &after);
  EXPECT_EQ(scene.RootObjects().size(), 2u);
  // The scene goes on working: new objects, and destroying again.
  GameObject& late = scene.CreateObject("Late", &after.transform());
  GameObject::Destroy(&after);
  driver.Frames(1);
  EXPECT_EQ(scene.objectCount(), 1u);
  (void)late;
  EXPECT_EQ(seen, 3u) << "the parent's hook counts what is left: itself, Keep and After";
}

} // namespace
