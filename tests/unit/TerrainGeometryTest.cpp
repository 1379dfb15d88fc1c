/*
 * Builds greens and water from small arcs and checks the resulting vertices, triangles and
 * collider points against lengths and angles worked out by hand. Most cases go from an ArcShape
 * and a height curve through a TerrainGeometry builder, which fills the mesh and point lists
 * passed to it. A hole is placed first and then handed to the green builder, so both calls need
 * the same arc and curve. The last test covers the height curve itself, whose interpolation the
 * terrain heights rest on.
 */
#include "world/TerrainGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using Engine::AnimationCurve;
using Engine::Vec2;

namespace {
// The radii stay at 90 and 100 so that the expected lengths below can be read as small offsets
// from them.
ArcShape Arc(float start, float width, int precision = 60) {
  ArcShape a;
  a.startAngle = start;
  a.angle = width;
  a.precision = precision;
  a.startRadius = 90;
  a.endRadius = 100;
  return a;
}
} // namespace

TEST(TerrainGeometryTest, MeshHasTheCommonLayoutAndTheColliderRunsBelowTheSurface) {
  ArcShape arc = Arc(80, 20, 10);
  AnimationCurve flat = AnimationCurve::Constant(0.5f);
  TerrainMeshData mesh;
  std::vector<Vec2> path;
  TerrainGeometry::BuildGreen(arc, flat, nullptr, 0.2f, mesh, path);
  // Precision counts segments: 10 segments need 11 columns of an inner and an outer vertex, hence
  // 22, and 10 quads of 6 indices, hence 60.
  ASSERT_EQ(mesh.vertices.size(), 22u);
  ASSERT_EQ(mesh.triangles.size(), 60u);
  // Even indices are inner vertices and odd ones outer, so the first quad joins columns 0/1 and
  // 2/3 along the diagonal 0-3.
  EXPECT_EQ(std::vector<int>(mesh.triangles.begin(), mesh.triangles.begin() + 6), (std::vector<int>{0, 1, 3, 0, 3, 2}));
  // Outer vertices sit on endRadius + wave, the collider 0.1 lower, closed by the last and first inner vertex.
  EXPECT_NEAR(glm::length(Vec2(mesh.vertices[1])), 100.5f, 1e-3);
  ASSERT_EQ(path.size(), 11u + 2u);
  EXPECT_NEAR(glm::length(path[0]), 100.4f, 1e-3);
  // Vertex 20 is the inner one of the last column, 2 * 10. The path runs forward along the outside
  // and returns along the inside, so this order matters for a closed outline.
  EXPECT_NEAR(path[11].x, mesh.vertices[20].x, 1e-4);
  EXPECT_NEAR(path[12].x, mesh.vertices[0].x, 1e-4);
  // Mesh angle 80 is clockwise from +x: below the x axis.
  EXPECT_LT(mesh.vertices[1].y, 0);
}

TEST(TerrainGeometryTest, AngleDiffNarrowsTheInnerEdge) {
  ArcShape arc = Arc(0, 10, 4);
  AnimationCurve flat = AnimationCurve::Constant(0);
  TerrainMeshData radial, sloped;
  std::vector<Vec2> path;
  TerrainGeometry::BuildGreen(arc, flat, nullptr, 0.2f, radial, path);
  arc.angleDiff = 4;
  TerrainGeometry::BuildGreen(arc, flat, nullptr, 0.2f, sloped, path);
  // Mesh angles run clockwise, so the usual counter-clockwise atan2 result is negated before it is
  // turned into degrees.
  auto angleOf = [](const Engine::Vec3& v) { return -std::atan2(v.y, v.x) * 57.29578f; };
  EXPECT_NEAR(angleOf(radial.vertices[0]), angleOf(radial.vertices[1]), 1e-3) << "radial sides without angleDiff";
  // An angleDiff of 4 takes 2 degrees off each inner end, so the inner edge spans 2 to 8 while the
  // arc is 0 to 10. Vertex 8 is the last inner one with 4 segments.
  EXPECT_NEAR(angleOf(sloped.vertices[0]), 2.0f, 1e-3);
  EXPECT_NEAR(angleOf(sloped.vertices[8]), 8.0f, 1e-3);
}

TEST(TerrainGeometryTest, HoleNotchIsCutAndClosedEvenNearTheArcEnd) {
  struct Case {
    float holePos;
    bool notchClosedBeforeInnerEdge;
  };
  // At 0.5 both bottom corners of the notch fit on the arc. At 1.0 the hole sits on the arc's very
  // end, where just one of them is found.
  const Case cases[] = {{0.5f, true}, {1.0f, false}};
  for (const Case& c : cases) {
    ArcShape arc = Arc(80, 2, 200);
    AnimationCurve flat = AnimationCurve::Constant(0);
    HoleFrame hole = TerrainGeometry::PlaceHole(arc, flat, c.holePos);
    TerrainMeshData mesh;
    std::vector<Vec2> path;
    TerrainGeometry::BuildGreen(arc, flat, &hole, 0.3f, mesh, path);
    // The deepest points of the notch lie 0.4 below the hole holder.
    Vec2 h(hole.position.x, hole.position.y);
    int deep = 0;
    // Each point is measured in the hole's own frame: 0.4 down along its up axis and at most half
    // the 0.3 width to either side, plus a small tolerance.
    for (const Vec2& p : path)
      if (std::abs(glm::dot(p - h, hole.up()) + 0.4f) < 1e-3f && std::abs(glm::dot(p - h, hole.right())) <= 0.151f)
        ++deep;
    EXPECT_EQ(deep, c.notchClosedBeforeInnerEdge ? 2 : 1) << "holePos " << c.holePos;
    // The holder's up axis points away from the centre.
    EXPECT_GT(glm::dot(hole.up(), glm::normalize(h)), 0.999f);
  }
}

TEST(TerrainGeometryTest, WaterBasinHasEightPointsAndTheSurfaceIsFlat) {
  ArcShape arc = Arc(85, 4, 16);
  TerrainMeshData mesh;
  std::vector<Vec2> surface, floor;
  TerrainGeometry::BuildWater(arc, mesh, surface, floor);
  ASSERT_EQ(floor.size(), 8u);
  // The basin starts at the water surface, 100 - 0.1, and its point 6 lies 1 below the inner
  // radius, 90 - 1.
  EXPECT_NEAR(glm::length(floor[0]), 99.9f, 1e-3);
  EXPECT_NEAR(glm::length(floor[6]), 89.0f, 1e-3);
  // The last two surface points are left out of the height check. Writing i + 2 keeps the unsigned
  // size from wrapping when the list is short.
  for (std::size_t i = 0; i + 2 < surface.size(); ++i)
    EXPECT_NEAR(glm::length(surface[i]), 99.9f, 1e-3);
}

TEST(TerrainGeometryTest, LimitsAndSignedAngleFollowTheGameConvention) {
  // An arc centred on the top of the planet: mesh angles -95..-85 are game angles 5..-5.
  TerrainGeometry::ArcLimits l = TerrainGeometry::GetLimits(Arc(-95, 10));
  EXPECT_NEAR(l.angle, 0.0f, 1e-4);
  EXPECT_NEAR(l.middle.x, 0.0f, 1e-3);
  EXPECT_GT(l.middle.y, 0.0f);
  // The width is the straight chord between the outer ends, not the arc length: 2 * 100 * sin(5
  // degrees) is about 17.43.
  EXPECT_NEAR(l.width, 2 * 100 * std::sin(5 * 0.017453292f), 1e-3);
  EXPECT_NEAR(TerrainGeometry::SignedAngleFromUp({-1, 0}), 90.0f, 1e-4);
  EXPECT_NEAR(TerrainGeometry::SignedAngleFromUp({1, 0}), -90.0f, 1e-4);
  // A zero vector has no direction and reads as exactly 0.
  EXPECT_EQ(TerrainGeometry::SignedAngleFromUp({0, 0}), 0.0f);
}

TEST(TerrainGeometryTest, ConfiguredGreenPutsItsHoleInADip) {
  Engine::Random random(7);
  ArcShape arc = Arc(-100, 6);
  AnimationCurve wave({{0, 0}, {1, 0}});
  TerrainGeometry::GreenConfig cfg;
  cfg.amplitude = 0.6f;
  cfg.waveCount = 3;
  cfg.holeWavePosition = 1;
  // The call rewrites both the arc's precision and the wave's keys, so the checks below read the
  // changed objects. The fixed seed keeps the result repeatable.
  float holePos = TerrainGeometry::ConfigureGreen(arc, wave, cfg, random);
  EXPECT_EQ(arc.precision, 600);
  EXPECT_EQ(wave.length(), 2 + 3 + 2);
  // Wave index 1 of 3 counts from zero, so the hole must land in the middle third.
  EXPECT_GT(holePos, 1.0f / 3);
  EXPECT_LT(holePos, 2.0f / 3);
  float dip = wave.Evaluate(holePos);
  EXPECT_LT(dip, wave.Evaluate(holePos - 0.1f));
  EXPECT_LT(dip, wave.Evaluate(holePos + 0.1f));
}

TEST(AnimationCurveTest, HermiteWithZeroTangentsIsSmoothAndClamped) {
  AnimationCurve c({{0, 0}, {1, 2}});
  EXPECT_FLOAT_EQ(c.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(c.Evaluate(2), 2);
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 1);
  // Zero tangents give 2 * (3t² - 2t³), which at t = 0.25 is 0.3125. The linear curve below gives
  // 0.5 at the same point.
  EXPECT_NEAR(c.Evaluate(0.25f), 2 * (3 * 0.0625f - 2 * 0.015625f), 1e-6);
  EXPECT_FLOAT_EQ(AnimationCurve::Linear(0, 2).Evaluate(0.25f), 0.5f);
}
