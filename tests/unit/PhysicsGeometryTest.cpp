#include "engine/physics/PolygonDecomposition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Physics;

namespace {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

bool StrictlyConvexCcw(const std::vector<Vec2>& p) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
    if (Cross(b - a, c - b) <= 0) return false;
  }
  return true;
}

// A cup: a U with walls `w` thick, open at the top.
std::vector<Vec2> Cup(float width, float height, float w) {
  float h = width / 2;
  return {{-h, 0}, {h, 0}, {h, height}, {h - w, height}, {h - w, w}, {-h + w, w}, {-h + w, height}, {-h, height}};
}

// A comb: teeth pointing up, many reflex corners.
std::vector<Vec2> Comb(int teeth) {
  std::vector<Vec2> p{{0, 0}, {static_cast<float>(2 * teeth), 0}};
  for (int i = teeth - 1; i >= 0; --i) {
    float x = static_cast<float>(2 * i);
    p.push_back({x + 1.5f, 3});
    p.push_back({x + 0.5f, 3});
    p.push_back({x + 0.5f, 1});
    if (i > 0) p.push_back({x, 1});
  }
  p.push_back({0, 3});
  return p;
}

// A wavy arc band like a fairway piece: a fine outer wave and an inner arc.
std::vector<Vec2> WavyBand(int segments) {
  std::vector<Vec2> p;
  for (int i = 0; i <= segments; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(segments);
    float a = 1.2f - t * 0.4f;
    float r = 50 + 0.3f * std::sin(t * 40);
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  p.push_back({48 * std::cos(0.8f), 48 * std::sin(0.8f)});
  p.push_back({48 * std::cos(1.2f), 48 * std::sin(1.2f)});
  return p;
}

std::vector<Vec2> Circle(int points) {
  std::vector<Vec2> p;
  for (int i = 0; i < points; ++i) {
    float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(points);
    p.push_back({3 * std::cos(a), 3 * std::sin(a)});
  }
  return p;
}

struct DecompositionCase {
  std::string name;
  std::vector<Vec2> ring;
};

class ConvexDecomposition : public ::testing::TestWithParam<DecompositionCase> {};

} // namespace

TEST_P(ConvexDecomposition, PiecesAreConvexSmallAndCoverThePolygonExactly) {
  const auto& ring = GetParam().ring;
  bool complete = false;
  auto pieces = Geometry::DecomposeConvex(ring, 8, 0.005f, &complete);
  EXPECT_TRUE(complete);
  ASSERT_FALSE(pieces.empty());
  double total = 0;
  for (const auto& piece : pieces) {
    EXPECT_GE(piece.size(), 3u);
    EXPECT_LE(piece.size(), 8u);
    EXPECT_TRUE(StrictlyConvexCcw(piece));
    total += Geometry::SignedArea(piece);
  }
  double area = std::fabs(Geometry::SignedArea(ring));
  EXPECT_NEAR(total, area, area * 1e-4);
  // Covering also means no piece sticks out: the centre of every piece lies inside the polygon.
  for (const auto& piece : pieces) {
    Vec2 c{0, 0};
    for (Vec2 p : piece)
      c += p;
    c /= static_cast<float>(piece.size());
    EXPECT_TRUE(Geometry::PointInRing(c, ring));
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ConvexDecomposition,
                         ::testing::Values(DecompositionCase{"Cup", Cup(4, 3, 0.5f)},
                                           DecompositionCase{"ClockwiseCup",
                                                             [] {
                                                               auto c = Cup(4, 3, 0.5f);
                                                               return std::vector<Vec2>(c.rbegin(), c.rend());
                                                             }()},
                                           DecompositionCase{"Comb", Comb(6)}, DecompositionCase{"Disc", Circle(64)},
                                           DecompositionCase{"WavyBand", WavyBand(400)}),
                         [](const auto& info) { return info.param.name; });

TEST(PhysicsGeometry, MergingKeepsTheNumberOfPiecesSmall) {
  // A square with 40 points along each side is one convex polygon of 160 points: it needs splitting for the
  // 8-point limit, but far fewer pieces than the 158 triangles of a plain triangulation.
  std::vector<Vec2> ring;
  for (int i = 0; i < 40; ++i)
    ring.push_back({static_cast<float>(i) / 40.0f, 0});
  for (int i = 0; i < 40; ++i)
    ring.push_back({1, static_cast<float>(i) / 40.0f});
  for (int i = 0; i < 40; ++i)
    ring.push_back({1 - static_cast<float>(i) / 40.0f, 1});
  for (int i = 0; i < 40; ++i)
    ring.push_back({0, 1 - static_cast<float>(i) / 40.0f});
  auto pieces = Geometry::DecomposeConvex(ring, 8, 0.005f);
  ASSERT_EQ(pieces.size(), 1u) << "collinear points are dropped, leaving the four corners";
  EXPECT_EQ(pieces[0].size(), 4u);

  // A round outline of 64 points: 62 triangles, merged into pieces of up to 8 points (11 at best).
  auto disc = Geometry::DecomposeConvex(Circle(64), 8, 0.005f);
  EXPECT_LE(disc.size(), 16u);
  auto band = WavyBand(400);
  EXPECT_LT(Geometry::DecomposeConvex(band, 8, 0.005f).size(), band.size() - 2);
}

TEST(PhysicsGeometry, SelfCrossingAndDegenerateRingsDoNotPretendToBeComplete) {
  bool complete = true;
  std::vector<Vec2> bowtie{{0, 0}, {2, 2}, {2, 0}, {0, 2}, {-1, 1}};
  Geometry::DecomposeConvex(bowtie, 8, 0.005f, &complete);
  EXPECT_FALSE(complete);

  EXPECT_TRUE(Geometry::DecomposeConvex(std::vector<Vec2>{{0, 0}, {1, 0}, {2, 0}}, 8, 0.005f).empty());
  EXPECT_TRUE(Geometry::DecomposeConvex(std::vector<Vec2>{{0, 0}, {0.001f, 0}, {0, 0.001f}}, 8, 0.005f).empty());
  EXPECT_TRUE(Geometry::CleanRing(std::vector<Vec2>{{0, 0}, {NAN, 1}, {1, 1}}, 0.005f, false).empty());
}

TEST(PhysicsGeometry, CleanRingWeldsNeighboursAndWindsCounterClockwise) {
  std::vector<Vec2> cw{{0, 0}, {0, 1}, {0, 1.001f}, {1, 1}, {1, 0}, {0.0001f, 0}};
  auto ring = Geometry::CleanRing(cw, 0.005f, false);
  ASSERT_EQ(ring.size(), 4u);
  EXPECT_GT(Geometry::SignedArea(ring), 0);
  for (std::size_t i = 0; i < ring.size(); ++i)
    EXPECT_GT(glm::length(ring[i] - ring[(i + 1) % ring.size()]), 0.005f);
}

TEST(PhysicsGeometry, PointInRingUsesTheEvenOddRule) {
  auto cup = Cup(4, 3, 0.5f);
  EXPECT_TRUE(Geometry::PointInRing({0, 0.25f}, cup));  // in the floor of the cup
  EXPECT_FALSE(Geometry::PointInRing({0, 2}, cup));     // in the hollow
  EXPECT_TRUE(Geometry::PointInRing({-1.75f, 2}, cup)); // in a wall
  EXPECT_FALSE(Geometry::PointInRing({3, 1}, cup));
}
