// The scene calls the per-frame hooks only on components whose class has them, keeps calling them through
// activation changes, and starts components on hidden objects once they are shown.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Application.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

struct Counts {
  int starts = 0, fixed = 0, updates = 0, lates = 0;
};

class Ticker final : public Component {
public:
  explicit Ticker(Counts& c) : m_c(c) {}
  void Start() override { ++m_c.starts; }
  void FixedUpdate() override { ++m_c.fixed; }
  void Update() override { ++m_c.updates; }
  void LateUpdate() override { ++m_c.lates; }

private:
  Counts& m_c;
};

// Only starts: after its first frame the scene never calls it again.
class Quiet final : public Component {
public:
  explicit Quiet(int& starts) : m_starts(starts) {}
  void Start() override { ++m_starts; }

private:
  int& m_starts;
};

TEST(CoreSceneTick, HooksReachTheComponentsThatHaveThemThroughActivationChanges) {
  Testing::HeadlessDriver driver;
  driver.RegisterScene("Test", [](Scene&) {});
  ASSERT_TRUE(driver.LoadScene("Test"));
  Scene& scene = driver.scene();
  Counts counts;
  int quietStarts = 0;
  for (int i = 0; i < 500; ++i)
    scene.CreateObject("Quiet").AddComponent<Quiet>(quietStarts);
  GameObject& ticking = scene.CreateObject("Ticking");
  ticking.AddComponent<Ticker>(counts);
  GameObject& hidden = scene.CreateObject("Hidden");
  hidden.SetActive(false);
  Counts later;
  hidden.AddComponent<Ticker>(later);

  driver.Frames(10);
  EXPECT_EQ(quietStarts, 500);
  EXPECT_EQ(counts.starts, 1);
  EXPECT_EQ(counts.updates, 10);
  EXPECT_EQ(counts.lates, 10);
  EXPECT_EQ(counts.fixed, static_cast<int>(driver.app().time().fixedStepCount()));
  EXPECT_EQ(later.starts, 0) << "a hidden component waits for its start";

  ticking.SetActive(false);
  driver.Frames(3);
  EXPECT_EQ(counts.updates, 10);
  ticking.SetActive(true);
  hidden.SetActive(true);
  driver.Frames(2);
  EXPECT_EQ(counts.updates, 12) << "shown again, it ticks again";
  EXPECT_EQ(later.starts, 1);
  EXPECT_EQ(later.updates, 2);

  // Quiet ones going and coming leave the ticking ones alone.
  for (GameObject* o : scene.RootObjects())
    if (o->name() == "Quiet") GameObject::Destroy(o);
  scene.CreateObject("Quiet").AddComponent<Quiet>(quietStarts);
  driver.Frames(2);
  EXPECT_EQ(quietStarts, 501);
  EXPECT_EQ(counts.updates, 14);
  EXPECT_EQ(later.updates, 4);
}

} // namespace
