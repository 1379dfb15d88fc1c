// World matrices are derived lazily from stamps up the chain, and the transforms a system watches report the
// node that changed above them once, however many watched nodes it carries.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Engine;

namespace {

struct Tree {
  Testing::HeadlessDriver driver;
  GameObject* ring = nullptr;
  GameObject* flight = nullptr;
  GameObject* bird = nullptr;
  GameObject* other = nullptr;
  Tree() {
    driver.RegisterScene("T", [](Scene&) {});
    driver.LoadScene("T");
    Scene& scene = driver.scene();
    ring = &scene.CreateObject("Ring");
    flight = &scene.CreateObject("Flight", &ring->transform());
    bird = &scene.CreateObject("Bird", &flight->transform());
    other = &scene.CreateObject("Other");
    flight->transform().SetLocalPosition({10, 0, 0});
    bird->transform().SetLocalPosition({1, 0, 0});
  }
};

std::vector<Transform*> Taken(TransformMoves& moves) {
  std::vector<Transform*> out;
  moves.Take(out);
  return out;
}

} // namespace

TEST(TransformLazyWorld, ChildrenFollowEveryChangeAboveThemWhicheverIsReadFirst) {
  Tree t;
  Transform& ring = t.ring->transform();
  Transform& bird = t.bird->transform();
  EXPECT_NEAR(bird.position().x, 11, 1e-5);
  // Read in every order after each change: the bird's cache must never outlive a change above it.
  for (int i = 0; i < 4; ++i) {
    const auto before = bird.version();
    ring.RotateZ(90);
    if (i % 2 == 0) (void)t.flight->transform().position(); // the middle read first, or not
    EXPECT_NE(bird.version(), before);
    const float angle = 90.0f * static_cast<float>(i + 1) * Deg2Rad;
    EXPECT_NEAR(bird.position().x, 11 * std::cos(angle), 1e-4);
    EXPECT_NEAR(bird.position().y, 11 * std::sin(angle), 1e-4);
  }
  const auto settled = bird.version();
  t.other->transform().Translate({1, 0, 0});
  EXPECT_EQ(bird.version(), settled) << "a change elsewhere leaves it";
  // Moved under another parent, it takes that parent's frame, and the new parent's moves.
  t.other->transform().SetLocalPosition({0, 50, 0});
  bird.SetParent(&t.other->transform(), false);
  EXPECT_NEAR(bird.position().y, 50, 1e-4);
  ring.RotateZ(45);
  EXPECT_NEAR(bird.position().y, 50, 1e-4);
  t.other->transform().Translate({0, 5, 0});
  EXPECT_NEAR(bird.position().y, 55, 1e-4);
}

TEST(TransformMovesList, AMovedAncestorIsListedOnceAndOnlyWhileSomethingBelowIsWatched) {
  Tree t;
  Transform& ring = t.ring->transform();
  Transform& flight = t.flight->transform();
  Transform& bird = t.bird->transform();
  TransformMoves moves;
  flight.Watch(moves);
  bird.Watch(moves);
  EXPECT_EQ(ring.watchesBelow(), 2);

  ring.RotateZ(10);
  ring.RotateZ(10);
  EXPECT_EQ(Taken(moves), std::vector<Transform*>{&ring}) << "not the flight or the bird it carries";
  bird.Translate({1, 0, 0});
  t.other->transform().Translate({1, 0, 0});
  flight.Translate({1, 0, 0});
  EXPECT_EQ(Taken(moves), (std::vector<Transform*>{&bird, &flight}));

  // Taken away from the ring, the flight's moves no longer come from the ring.
  flight.SetParent(&t.other->transform());
  EXPECT_EQ(ring.watchesBelow(), 0);
  EXPECT_EQ(t.other->transform().watchesBelow(), 2);
  Taken(moves);
  ring.RotateZ(10);
  t.other->transform().RotateZ(10);
  EXPECT_EQ(Taken(moves), std::vector<Transform*>{&t.other->transform()});

  bird.Unwatch();
  flight.Unwatch();
  EXPECT_EQ(t.other->transform().watchesBelow(), 0);
  t.other->transform().RotateZ(10);
  bird.Translate({1, 0, 0});
  EXPECT_TRUE(Taken(moves).empty());
}

TEST(TransformMovesList, ADestroyedTransformLeavesANullEntryAndStopsCounting) {
  Tree t;
  TransformMoves moves;
  t.bird->transform().Watch(moves);
  t.flight->transform().Translate({1, 0, 0});
  t.bird->transform().Unwatch(); // as a physics component leaving does before its object goes
  GameObject::Destroy(t.flight);
  t.driver.Frames(1);
  EXPECT_EQ(t.ring->transform().watchesBelow(), 0);
  const std::vector<Transform*> taken = Taken(moves);
  EXPECT_TRUE(std::all_of(taken.begin(), taken.end(), [](Transform* x) { return x == nullptr; }));
  EXPECT_FALSE(taken.empty());
}

TEST(TransformMovesList, TheSubtreeVersionMovesOnWithMembershipNotWithMoves) {
  Tree t;
  Transform& ring = t.ring->transform();
  TransformMoves moves;
  auto v = ring.subtreeVersion();
  ring.RotateZ(10);
  t.bird->transform().Translate({1, 0, 0});
  EXPECT_EQ(ring.subtreeVersion(), v);
  struct Step {
    const char* name;
    void (*change)(Tree&, TransformMoves&);
  };
  const Step steps[] = {
      {"watch below", [](Tree& tr, TransformMoves& m) { tr.bird->transform().Watch(m); }},
      {"child added", [](Tree& tr, TransformMoves&) { tr.driver.scene().CreateObject("Egg", &tr.bird->transform()); }},
      {"child taken away", [](Tree& tr, TransformMoves&) { tr.bird->transform().SetParent(nullptr); }},
      {"child given back", [](Tree& tr, TransformMoves&) { tr.bird->transform().SetParent(&tr.flight->transform()); }},
      {"unwatch below", [](Tree& tr, TransformMoves&) { tr.bird->transform().Unwatch(); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.change(t, moves);
    EXPECT_NE(ring.subtreeVersion(), v);
    v = ring.subtreeVersion();
  }
}

// The physics reads only the x and y rows of world matrices; they must be the very bits of the full matrix,
// whether derived on their own or taken from a full matrix already there.
TEST(TransformLazyWorld, TheTwoRowsAreTheFullMatrixBitForBit) {
  struct Case {
    const char* name;
    Vec3 euler, scale, position;
  };
  const Case cases[] = {
      {"a turn", {0, 0, 33.3f}, {1, 1, 1}, {10.1f, -3.7f, 0}},
      {"a turn and uneven scale", {0, 0, -71}, {1.7f, 0.3f, 1}, {0.1f, 40, -0.1f}},
      {"tipped out of the plane", {20, -35, 12}, {1, 2, 3}, {-5, 5, 2}},
      {"mirrored", {0, 0, 180}, {-1, 1, 1}, {3, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool fullFirst : {false, true}) {
      Tree t;
      for (Transform* n : {&t.ring->transform(), &t.flight->transform(), &t.bird->transform()}) {
        n->SetLocalEulerAngles(c.euler);
        n->SetLocalScale(c.scale);
        n->SetLocalPosition(n->localPosition() + c.position);
      }
      const Transform& bird = t.bird->transform();
      for (int turn = 0; turn < 3; ++turn) {
        t.ring->transform().RotateZ(7.25f);
        if (fullFirst) (void)t.flight->transform().localToWorldMatrix(); // the rows above come from it
        const Transform::Rows2D rows = bird.worldRows2D();
        const Mat4& m = bird.localToWorldMatrix();
        for (int j = 0; j < 4; ++j) {
          EXPECT_EQ(rows.col[j].x, m[j][0]) << "column " << j;
          EXPECT_EQ(rows.col[j].y, m[j][1]) << "column " << j;
        }
      }
    }
  }
}
