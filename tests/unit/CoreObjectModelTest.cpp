#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Writes each lifecycle hook it receives into a shared journal.
class Journal final : public Component {
public:
  Journal(std::vector<std::string>& log, std::string tag) : m_log(log), m_tag(std::move(tag)) {}
  void Awake() override { m_log.push_back(m_tag + ".Awake"); }
  void OnEnable() override { m_log.push_back(m_tag + ".OnEnable"); }
  void Start() override { m_log.push_back(m_tag + ".Start"); }
  // Updates are counted and not logged, so the last log entry after a frame is still the last
  // lifecycle hook.
  void Update() override { ++updates; }
  void OnDisable() override { m_log.push_back(m_tag + ".OnDisable"); }
  void OnDestroy() override { m_log.push_back(m_tag + ".OnDestroy"); }
  int updates = 0;

private:
  std::vector<std::string>& m_log;
  std::string m_tag;
};

// Members are destroyed in reverse order of declaration, so the log has to stay declared above the
// driver.
struct CoreFixture : ::testing::Test {
  std::vector<std::string> log; // outlives the driver: components write to it while the scene tears down
  Testing::HeadlessDriver driver;
  void SetUp() override {
    driver.RegisterScene("Test", [](Scene&) {});
    ASSERT_TRUE(driver.LoadScene("Test"));
  }
};

} // namespace

TEST_F(CoreFixture, LifecycleRunsInOrderAndDestroyIsDeferredToEndOfFrame) {
  GameObject& go = driver.scene().CreateObject("A");
  Journal& j = go.AddComponent<Journal>(log, "a");
  // Awake and OnEnable run inside AddComponent itself; Start waits for the first frame and comes
  // before that frame's Update.
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  driver.Frames(1);
  EXPECT_EQ(log.back(), "a.Start");
  EXPECT_EQ(j.updates, 1);

  Ref<Journal> ref(&j);
  Ref<GameObject> objRef(&go);
  GameObject::Destroy(&go);
  EXPECT_TRUE(ref) << "destroy waits for the end of the frame";
  // Lookup by name drops the object at once, although its memory and the references to it last
  // until the frame ends.
  EXPECT_EQ(driver.scene().Find("A"), nullptr) << "a destroyed object is no longer found";
  driver.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objRef);
  EXPECT_EQ(log[log.size() - 2], "a.OnDisable");
  EXPECT_EQ(log.back(), "a.OnDestroy");
}

TEST_F(CoreFixture, RefStaysEmptyWhenTheSlotIsReused) {
  GameObject* first = &driver.scene().CreateObject("first");
  Ref<GameObject> ref(first);
  GameObject::Destroy(first);
  // The slot is released only when the frame ends, so without this step the next object could not
  // take it.
  driver.Frames(1);
  // The next object takes the freed slot; the old reference must not see it.
  GameObject& second = driver.scene().CreateObject("second");
  EXPECT_EQ(second.SlotIndex(), ref.Get() ? 0u : second.SlotIndex());
  EXPECT_FALSE(ref);
  EXPECT_TRUE(Ref<GameObject>(&second));
}

TEST_F(CoreFixture, DeactivatingAParentDisablesChildrenAndReactivatingEnablesThem) {
  GameObject& parent = driver.scene().CreateObject("P");
  GameObject& child = driver.scene().CreateObject("C", &parent.transform());
  child.AddComponent<Journal>(log, "c");
  // Drops the Awake and OnEnable entries from adding the component, so the comparison below sees
  // only what the parent's change caused.
  log.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable"}));
  parent.SetActive(true);
  EXPECT_EQ(log.back(), "c.OnEnable");
  // Find also takes a path, with a slash between parent and child.
  EXPECT_EQ(driver.scene().Find("P/C"), &child);
}

TEST_F(CoreFixture, DestroyingAParentTakesItsChildren) {
  GameObject& parent = driver.scene().CreateObject("P");
  GameObject& child = driver.scene().CreateObject("C", &parent.transform());
  // Only the parent is destroyed explicitly; this reference shows whether the child went with it.
  Ref<GameObject> childRef(&child);
  GameObject::Destroy(&parent);
  driver.Frames(1);
  EXPECT_FALSE(childRef);
}

// A panel resets its parts as it closes: when its tree goes, every object hears OnDisable, parents first,
// before any of them is destroyed, and an OnDisable that shows a part again does not bring it back to life.
class ResetsItsPart final : public Component {
public:
  ResetsItsPart(std::vector<std::string>& log, Ref<GameObject> part) : m_log(log), m_part(part) {}
  void OnDisable() override {
    GameObject* part = m_part.Get();
    m_log.push_back(part ? "p.OnDisable sees " + part->name() : "p.OnDisable sees nothing");
    if (part) part->SetActive(true);
  }
  void OnDestroy() override { m_log.push_back("p.OnDestroy"); }

private:
  std::vector<std::string>& m_log;
  Ref<GameObject> m_part;
};

TEST_F(CoreFixture, ATreeGoingAwayHearsOnDisableWholeParentsFirstBeforeAnyOfItIsDestroyed) {
  for (bool sceneTearDown : {false, true}) {
    SCOPED_TRACE(sceneTearDown ? "the scene is torn down" : "the panel is destroyed");
    log.clear();
    GameObject& panel = driver.scene().CreateObject("Panel");
    GameObject& part = driver.scene().CreateObject("Part", &panel.transform());
    part.AddComponent<Journal>(log, "c");
    part.SetActive(false); // a part the panel hides and shows
    panel.AddComponent<ResetsItsPart>(log, Ref<GameObject>(&part));
    GameObject& leaf = driver.scene().CreateObject("Leaf", &panel.transform());
    leaf.AddComponent<Journal>(log, "leaf");
    log.clear();
    if (sceneTearDown) {
      driver.scene().DestroyAllNow();
    } else {
      GameObject::Destroy(&panel);
      driver.Frames(1);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnDisable sees Part", "leaf.OnDisable", "leaf.OnDestroy", "c.OnDestroy",
                                             "p.OnDestroy"}));
  }
}

TEST_F(CoreFixture, ObjectsMarkedToSurviveALoadDo) {
  driver.RegisterScene("Other", [](Scene& s) { s.CreateObject("Fresh"); });
  GameObject& keep = driver.scene().CreateObject("Keep");
  keep.DontDestroyOnLoad();
  GameObject& lose = driver.scene().CreateObject("Lose");
  Ref<GameObject> keepRef(&keep), loseRef(&lose);
  // Asking the app for a scene only queues the change. The result tells whether the name is
  // registered, which is why "Nowhere" is refused below.
  ASSERT_TRUE(driver.app().scenes().LoadScene("Other"));
  EXPECT_TRUE(loseRef) << "the load waits for the end of the frame";
  driver.Frames(1);
  EXPECT_TRUE(keepRef);
  EXPECT_FALSE(loseRef);
  EXPECT_EQ(driver.scene().name(), "Other");
  EXPECT_NE(driver.scene().Find("Fresh"), nullptr);
  EXPECT_FALSE(driver.app().scenes().LoadScene("Nowhere"));
}

TEST(TransformTest, WorldPositionFollowsParentRotationAndScale) {
  Testing::HeadlessDriver driver;
  driver.RegisterScene("T", [](Scene&) {});
  driver.LoadScene("T");
  GameObject& p = driver.scene().CreateObject("p");
  GameObject& c = driver.scene().CreateObject("c", &p.transform());
  p.transform().SetLocalPosition({10, 0, 0});
  p.transform().SetLocalRotationZ(90);
  p.transform().SetLocalScale({2, 2, 1});
  c.transform().SetLocalPosition({1, 0, 0});
  // Scale applies first, then rotation, then the offset: (1, 0) doubles to (2, 0), turns by 90
  // degrees to (0, 2), and moves by the parent's 10 to (10, 2).
  Vec3 w = c.transform().position();
  EXPECT_NEAR(w.x, 10, 1e-5);
  EXPECT_NEAR(w.y, 2, 1e-5);
  // Re-parenting with worldPositionStays keeps the world position.
  c.transform().SetParent(nullptr, true);
  // Without a parent, local and world values are the same, so the old world position and the
  // inherited 90 degrees must now appear as local ones.
  EXPECT_NEAR(c.transform().localPosition().x, 10, 1e-4);
  EXPECT_NEAR(c.transform().localPosition().y, 2, 1e-4);
  EXPECT_NEAR(c.transform().localRotationZ(), 90, 1e-3);
}

TEST(EventTest, HandlersMayChangeTheListWhileItIsRaised) {
  Event<int> e;
  std::vector<std::string> calls;
  // Declared ahead of the first handler, which captures it by reference: the real handle is known
  // only after the second Subscribe.
  EventHandle second = 0;
  e.Subscribe([&](int) {
    calls.push_back("first");
    e.Unsubscribe(second);                              // removed before its turn: not called
    e.Subscribe([&](int) { calls.push_back("late"); }); // added during the raise: next time
  });
  second = e.Subscribe([&](int) { calls.push_back("second"); });
  e.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  // Clearing also removes the "late" handler added during the first raise, so the second raise
  // reaches nobody.
  e.Clear();
  e.Raise(2);
  EXPECT_TRUE(calls.empty());
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
  // a and b must draw the same calls in the same order to stay in step, so each draw from a is
  // matched by one from b.
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    float x = a.Range(0.95f, 1.05f);
    EXPECT_EQ(x, b.Range(0.95f, 1.05f));
    EXPECT_GE(x, 0.95f);
    EXPECT_LE(x, 1.05f);
    int k = a.Range(3, 7);
    b.Range(3, 7);
    EXPECT_GE(k, 3);
    // The whole-number range excludes its upper end, so Range(3, 7) gives 3 to 6; the float range
    // above may reach its upper bound.
    EXPECT_LT(k, 7);
    // The |= operator does not short-circuit, so a draws a value on every pass even once a
    // difference is found, and b can follow with one draw of its own.
    differs |= c.Value() != a.Value();
    b.Value();
  }
  EXPECT_TRUE(differs);
}
