// The seven decoration rings on a small planet whose arcs are known: what grows where, at which height, and
// where each ring stops.
#include "support/PlanetFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "world/PlanetLoader.h"
#include "world/PlanetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

using Kind = PlanetAsset::Kind;

namespace {

struct Placed {
  std::string name;
  float angle;  // game angle of the root
  float radius; // the child's distance out
  float scale;  // the child's x scale
};

std::vector<Placed> Under(Engine::Transform* parent) {
  std::vector<Placed> out;
  for (Engine::Transform* root : parent->children()) {
    Engine::Transform* child = root->GetChild(0);
    out.push_back({root->gameObject().name(), root->localRotationZ(), child ? child->localPosition().y : 0.0f,
                   child ? child->localScale().x : 0.0f});
  }
  return out;
}

class PlanetDecorationsTest : public ::testing::Test {
protected:
  // Game angles of the fixture's arcs: [from, from - width].
  struct Span {
    Kind kind;
    float from, width, height;
  };
  const std::vector<Span> spans{{Kind::Fair, -10, 20, 0.5f},
                                {Kind::Bunker, -35, 10, 0},
                                {Kind::Green, -50, 20, 1.0f},
                                {Kind::Water, -75, 15, 0},
                                {Kind::Hill, -95, 20, 0.8f}};
  Engine::Testing::HeadlessDriver driver;
  PlanetManager* planet = nullptr;
  float R = 0, P = 0;

  void SetUp() override {
    driver.RegisterScene("Planet", [](Engine::Scene&) {});
    ASSERT_TRUE(driver.LoadScene("Planet"));
    std::vector<PlanetAsset::Arc> arcs;
    for (const Span& s : spans)
      arcs.push_back(PlanetFixture::Arc(s.kind, s.from, s.width, s.height));
    PlanetAsset asset = PlanetFixture::Planet(arcs);
    PlanetAsset::Decorations& d = asset.decorations;
    d.innerGrassDist = 0;
    d.innerGrassDist2 = -10; // the second inner ring sits deep enough to tell it from the first
    d.outerGrassDist = 0;
    d.topGrassDist = 0;
    planet = &PlanetLoader::Build(driver.scene(), nullptr, asset);
    PlanetManager::DecorationRandom().Seed(20241223);
    planet->PlaceDecorations();
    R = planet->endRadius();
    P = 2 * 3.1415927f * R;
  }

  // The arc strictly under a game angle (with a margin, so no check hangs on rounding at an edge), or nullopt
  // for a gap; `edge` is set when the angle is too close to an arc's end to tell.
  std::optional<Span> On(float a, bool& edge) const {
    edge = false;
    for (const Span& s : spans) {
      if (a < s.from - 1e-3f && a > s.from - s.width + 1e-3f) return s;
      if (std::fabs(a - s.from) <= 1e-3f || std::fabs(a - (s.from - s.width)) <= 1e-3f) edge = true;
    }
    return std::nullopt;
  }
  float ArcLength(float angle) const { return angle / -360.0f * P; }
};

TEST_F(PlanetDecorationsTest, InnerGrassGrowsOnFairwayGreensAndGapsAtTheirHeight) {
  int inGap = 0, onFair = 0, onGreen = 0, deep = 0;
  float lastDeep = 0;
  for (const Placed& p : Under(planet->m_decorationParent)) {
    if (p.name != "InnerGrass(Clone)") continue;
    if (p.radius < R - 5) { // the second ring: no element consulted
      ++deep;
      EXPECT_GE(p.radius, R - 11 - 1e-3f);
      EXPECT_LE(p.radius, R - 9 + 1e-3f);
      lastDeep = std::max(lastDeep, ArcLength(p.angle));
      continue;
    }
    bool edge = false;
    std::optional<Span> on = On(p.angle, edge);
    if (edge) continue;
    const float h = on ? on->height : 0.0f;
    EXPECT_GE(p.radius - R - h, -0.1f - 1e-3f) << "at " << p.angle;
    EXPECT_LE(p.radius - R - h, 1.0f + 1e-3f) << "at " << p.angle;
    if (!on)
      ++inGap;
    else if (on->kind == Kind::Fair)
      ++onFair;
    else if (on->kind == Kind::Green)
      ++onGreen;
    else
      ADD_FAILURE() << "inner grass on a " << static_cast<int>(on->kind) << " arc at " << p.angle;
  }
  EXPECT_GT(inGap, 50);
  EXPECT_GT(onFair, 5);
  EXPECT_GT(onGreen, 5);
  EXPECT_GT(deep, 100);
  EXPECT_GE(lastDeep, P) << "the second ring goes all the way round";
}

TEST_F(PlanetDecorationsTest, OuterAndTopGrassOnlyOnFairwayAndStopEightShortOfTheTurn) {
  for (const char* prefix : {"OuterGrass", "TopGrass"}) {
    int inGap = 0, onFair = 0;
    float last = 0;
    for (const Placed& p : Under(planet->m_decorationParent)) {
      if (p.name.rfind(prefix, 0) != 0) continue;
      last = std::max(last, ArcLength(p.angle));
      bool edge = false;
      std::optional<Span> on = On(p.angle, edge);
      if (edge) continue;
      if (!on) {
        ++inGap;
        EXPECT_NEAR(p.radius, R, 1e-3f) << prefix << " in a gap stands at height 0, at " << p.angle;
      } else if (on->kind == Kind::Fair && on->height == 0.5f) {
        ++onFair;
        EXPECT_NEAR(p.radius, R + 0.5f, 1e-3f) << prefix << " on the fairway follows its wave";
      } else {
        ADD_FAILURE() << prefix << " on a non-fairway arc at " << p.angle;
      }
    }
    EXPECT_GT(inGap, 50) << prefix;
    EXPECT_GT(onFair, 5) << prefix;
    // The last tuft is the step that crossed P - 8: it lies in [P - 8, P - 8 + maxDist).
    EXPECT_GE(last, P - 8 - 1e-2f) << prefix;
    EXPECT_LT(last, P - 8 + 2 + 1e-2f) << prefix;
  }
}

TEST_F(PlanetDecorationsTest, CloudsAndBirdsCloseTheCircle) {
  struct Ring {
    Engine::Transform* parent;
    const char* name;
    float minStep, maxStep;
  };
  for (const Ring& ring :
       {Ring{planet->m_cloudsParent, "CloudNear(Clone)", 5, 20},
        Ring{planet->m_cloudsParent, "CloudFar(Clone)", 50, 100}, Ring{planet->m_birdsParent, "Bird(Clone)", 40, 50}}) {
    std::vector<float> s;
    for (const Placed& p : Under(ring.parent))
      if (p.name == ring.name) {
        s.push_back(ArcLength(p.angle));
        if (ring.parent == planet->m_cloudsParent) {
          EXPECT_GE(p.scale, 1.0f - 1e-4f);
          EXPECT_LE(p.scale, 2.0f + 1e-4f);
        }
      }
    ASSERT_GE(s.size(), 3u) << ring.name;
    std::sort(s.begin(), s.end());
    EXPECT_GE(s.front(), ring.minStep - 1e-2f) << ring.name;
    for (std::size_t i = 1; i < s.size(); ++i) {
      EXPECT_GE(s[i] - s[i - 1], ring.minStep - 1e-2f) << ring.name;
      EXPECT_LE(s[i] - s[i - 1], ring.maxStep + 1e-2f) << ring.name;
    }
    EXPECT_GE(s.back(), P - 1e-2f) << ring.name << " reaches the full turn";
    EXPECT_LT(s.back() - ring.maxStep, P) << ring.name << " stops once round";
  }
}

TEST(PlanetDecorationsWalk, ATuftPastTheLastArcIsInAGap) {
  // One arc only: once the walk is on the last element it stays there, and angles beyond it are gaps.
  Engine::Testing::HeadlessDriver driver;
  driver.RegisterScene("Planet", [](Engine::Scene&) {});
  ASSERT_TRUE(driver.LoadScene("Planet"));
  PlanetAsset asset = PlanetFixture::Planet({PlanetFixture::Arc(Kind::Bunker, -2, 300)});
  asset.decorations.outerGrassDist = 0;
  PlanetManager& planet = PlanetLoader::Build(driver.scene(), nullptr, asset);
  planet.PlaceDecorations();
  int outer = 0;
  for (const Placed& p : Under(planet.m_decorationParent)) {
    if (p.name.rfind("OuterGrass", 0) != 0) continue;
    ++outer;
    EXPECT_TRUE(p.angle > -2 || p.angle < -302) << "no grass on the sand, at " << p.angle;
    EXPECT_NEAR(p.radius, planet.endRadius(), 1e-3f);
  }
  EXPECT_GT(outer, 10);
}

} // namespace
