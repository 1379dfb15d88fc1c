/*
 * Turns an arc and, for greens, a height curve into triangle strips and collider outlines in local
 * coordinates. The builders share one layout: each step along the arc writes an inner and then an
 * outer vertex, and WriteSegmentTriangles joins neighbouring pairs. The Configure functions set
 * the precision and the wave, so they belong before PlaceHole and the builders. PlaceHole and
 * BuildGreen need the same arc and wave, or the notch misses the surface. Upload moves the
 * finished arrays into an engine mesh.
 */
#include "world/TerrainGeometry.h"

#include "engine/render/Mesh.h"

#include <cmath>

using Engine::AnimationCurve;
using Engine::CurveKey;
using Engine::Vec2;
using Engine::Vec3;

namespace {
constexpr float DegToRad = 0.017453292f;

// Vertex 2i is the inner and 2i + 1 the outer point of step i. For i = 0 the quad splits into 0,
// 1, 3 and 0, 3, 2. That reads the vertex pair of step i + 1, so callers stop one step before the
// end.
void WriteSegmentTriangles(std::vector<int>& tris, int i) {
  tris.insert(tris.end(), {2 * i, 2 * i + 1, 2 * i + 3, 2 * i, 2 * i + 3, 2 * i + 2});
}

void Reserve(TerrainMeshData& mesh, int n) {
  mesh.vertices.clear();
  mesh.uvs.clear();
  mesh.triangles.clear();
  mesh.vertices.reserve(static_cast<std::size_t>(2 * n + 2));
  mesh.uvs.reserve(static_cast<std::size_t>(2 * n + 2));
  mesh.triangles.reserve(static_cast<std::size_t>(6 * n));
}

// At least one segment, because the builders divide by this count.
int Segments(const ArcShape& arc) { return arc.precision < 1 ? 1 : arc.precision; }
} // namespace

// With the rotationZ of -φ - 90 that PlaceHole sets, up points outward along the radius and right
// points towards growing mesh angles.
Vec2 HoleFrame::right() const { return {std::cos(rotationZ * DegToRad), std::sin(rotationZ * DegToRad)}; }
Vec2 HoleFrame::up() const { return {-std::sin(rotationZ * DegToRad), std::cos(rotationZ * DegToRad)}; }

namespace TerrainGeometry {

Vec2 PointAt(float radius, float meshAngleDeg) {
  float a = meshAngleDeg * DegToRad;
  return {radius * std::cos(a), -radius * std::sin(a)};
}

HoleFrame PlaceHole(const ArcShape& arc, const AnimationCurve& wave, float holePos) {
  float h = wave.Evaluate(holePos);
  float phi = holePos * arc.angle + arc.startAngle;
  // Sits 0.1 under the drawn surface, level with the collider path of BuildGreen.
  Vec2 p = PointAt(arc.endRadius + h - 0.1f, phi);
  HoleFrame f;
  f.position = {p.x, p.y, -0.01f};
  f.rotationZ = -holePos * arc.angle - arc.startAngle - 90.0f;
  return f;
}

void BuildGreen(const ArcShape& arc, const AnimationCurve& wave, const HoleFrame* hole, float holeRadius,
                TerrainMeshData& mesh, std::vector<Vec2>& path) {
  const int n = Segments(arc);
  Reserve(mesh, n);
  path.clear();
  path.reserve(static_cast<std::size_t>(n + 8));
  Vec3 holePos = hole ? hole->position : Vec3(0);
  Vec2 holeXY(holePos.x, holePos.y);
  Vec2 x = hole ? hole->right() : Vec2(1, 0), y = hole ? hole->up() : Vec2(0, 1);
  const float w = holeRadius;
  bool prevInNotch = false;
  for (int i = 0; i <= n; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(n);
    // Half of angleDiff comes off each end: with angle 10 and angleDiff 2 the inner edge runs from
    // startAngle + 1 to startAngle + 9.
    float phiIn = arc.startAngle + arc.angleDiff / 2 + (arc.angle - arc.angleDiff) * t;
    Vec2 inner = PointAt(arc.startRadius, phiIn);
    float h = wave.Evaluate(t);
    float phiOut = arc.startAngle + t * arc.angle;
    Vec2 outer = PointAt(arc.endRadius + h, phiOut);
    mesh.vertices.push_back({inner.x, inner.y, 0});
    mesh.vertices.push_back({outer.x, outer.y, 0});
    float e = t * arc.angle * DegToRad;
    mesh.uvs.push_back({0.5f * e * arc.endRadius, arc.startRadius});
    mesh.uvs.push_back({0.5f * e * arc.endRadius, arc.endRadius});

    Vec2 surface = PointAt(arc.endRadius - 0.1f + h, phiOut);
    if (!hole) {
      path.push_back(surface);
    } else {
      float dist = glm::length(Vec3(outer.x, outer.y, 0) - holePos);
      // Surface points near the hole are left out and replaced by the notch corners. The extra 0.1
      // makes up for the hole position lying below the outer vertex: with w = 0.5 the limit is
      // 0.35, which drops points up to about 0.335 along the surface, beyond the corners at 0.25.
      // The vertices must be close enough together for one to land in that range, or no notch is
      // cut.
      if (dist <= w / 2 + 0.1f) {
        if (!prevInNotch) {
          path.push_back(holeXY - x * (w / 2) - y * 0.1f);
          path.push_back(holeXY - x * (w / 2) - y * 0.4f);
        }
        prevInNotch = true;
      } else {
        // First point past the hole: the far wall goes in from bottom to lip, so the outline keeps
        // its order.
        if (prevInNotch) {
          path.push_back(holeXY + x * (w / 2) - y * 0.4f);
          path.push_back(holeXY + x * (w / 2) - y * 0.1f);
        }
        prevInNotch = false;
        path.push_back(surface);
      }
    }
    if (i < n) WriteSegmentTriangles(mesh.triangles, i);
  }
  const Vec3& lastInner = mesh.vertices[static_cast<std::size_t>(2 * n)];
  const Vec3& firstInner = mesh.vertices[0];
  path.push_back({lastInner.x, lastInner.y});
  path.push_back({firstInner.x, firstInner.y});
}

void BuildWater(const ArcShape& arc, TerrainMeshData& mesh, std::vector<Vec2>& surfacePath,
                std::vector<Vec2>& floorPath) {
  const int n = Segments(arc);
  Reserve(mesh, n);
  surfacePath.clear();
  surfacePath.reserve(static_cast<std::size_t>(n + 3));
  for (int i = 0; i <= n; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(n);
    float phiIn = arc.startAngle + arc.angleDiff / 2 + (arc.angle - arc.angleDiff) * t;
    Vec2 inner = PointAt(arc.startRadius, phiIn);
    float phiOut = arc.startAngle + t * arc.angle;
    Vec2 outer = PointAt(arc.endRadius, phiOut);
    mesh.vertices.push_back({inner.x, inner.y, 0});
    mesh.vertices.push_back({outer.x, outer.y, 0});
    float e = t * arc.angle * DegToRad;
    mesh.uvs.push_back({0.5f * e * arc.endRadius, arc.startRadius});
    mesh.uvs.push_back({0.5f * e * arc.endRadius, arc.endRadius});
    surfacePath.push_back(PointAt(arc.endRadius - 0.1f, phiOut));
    if (i < n) WriteSegmentTriangles(mesh.triangles, i);
  }
  Vec2 inner0(mesh.vertices[0].x, mesh.vertices[0].y);
  Vec2 innerN(mesh.vertices[static_cast<std::size_t>(2 * n)].x, mesh.vertices[static_cast<std::size_t>(2 * n)].y);
  surfacePath.push_back(innerN);
  surfacePath.push_back(inner0);

  const float s = arc.startAngle, a = arc.angle, r1 = arc.endRadius - 0.1f, r2 = arc.startRadius - 1.0f;
  // Goes down the bank from the start rim to inner0, across to innerN, up to the end rim, then
  // back underneath, one unit below startRadius. The lips reach 0.02 degrees past the pond, about
  // 0.35 units at radius 1000.
  floorPath = {PointAt(r1, s - 0.02f),     PointAt(r1, s),     inner0,        innerN, PointAt(r1, s + a),
               PointAt(r1, s + a + 0.02f), PointAt(r2, s + a), PointAt(r2, s)};
}

void BuildPlanet(const ArcShape& arc, TerrainMeshData& mesh) {
  const int n = Segments(arc);
  Reserve(mesh, n);
  for (int i = 0; i <= n; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(n);
    float phi = arc.startAngle + arc.angle * t;
    Vec2 inner = PointAt(arc.startRadius, phi), outer = PointAt(arc.endRadius, phi);
    mesh.vertices.push_back({inner.x, inner.y, 0});
    mesh.vertices.push_back({outer.x, outer.y, 0});
    mesh.uvs.push_back({t, 0});
    mesh.uvs.push_back({t, 1});
    if (i < n) WriteSegmentTriangles(mesh.triangles, i);
  }
}

float GetHeight(const ArcShape& arc, const AnimationCurve& wave, float meshAngleDeg) {
  // An arc without width would divide by zero. Otherwise the angle becomes a fraction of the arc,
  // so its middle reads the curve at 0.5.
  if (arc.angle == 0) return wave.Evaluate(0);
  return wave.Evaluate((meshAngleDeg - arc.startAngle) / arc.angle);
}

ArcLimits GetLimits(const ArcShape& arc) {
  const float s = arc.startAngle, a = arc.angle, r = arc.endRadius;
  Vec2 p1 = PointAt(r, s), p2 = PointAt(r, s + a);
  return {-s - 90.0f - a / 2.0f, glm::length(p2 - p1), (p1 + p2) * 0.5f};
}

float SignedAngleFromUp(Vec2 d) {
  float len = glm::length(d);
  if (len < 1e-15f) return 0;
  // Rounding can push the quotient just past 1, where acos gives NaN.
  float c = glm::clamp(d.y / len, -1.0f, 1.0f);
  float unsignedAngle = std::acos(c) * 57.29578f;
  return -d.x >= 0 ? unsignedAngle : -unsignedAngle;
}

float ConfigureGreen(ArcShape& arc, AnimationCurve& wave, const GreenConfig& config, Engine::Random& random) {
  arc.precision = static_cast<int>(arc.angle * 100.0f);
  if (arc.precision < 1) arc.precision = 1;
  std::vector<CurveKey> keys = wave.keys();
  if (keys.size() < 2) keys = {{0, 0}, {1, 0}};
  if (config.haveStart) {
    keys[0] = {0, config.amplitude};
    keys[1] = {1, config.amplitude};
  }
  wave = AnimationCurve(keys);
  float holePos = 0.5f;
  const int count = config.waveCount < 1 ? 1 : config.waveCount;
  for (int i = 0; i < count; ++i) {
    float u = random.Range(0.4f, 0.6f);
    // With count 3, i 1 and u 0.5 the dip lies at 2.5 / 6 + 0.028 = 0.445, and a crest drawn with
    // u2 = 1.5 follows at 0.611.
    float dipTime = (u + 2.0f * static_cast<float>(i)) / (2.0f * static_cast<float>(count)) + 0.028f;
    float d = config.amplitude * random.Range(0.4f, 0.5f);
    wave.AddKey({dipTime, d});
    if (i == config.holeWavePosition) holePos = dipTime;
    if (i < count - 1) {
      float u2 = random.Range(1.4f, 1.6f);
      float crestTime = (u2 + 2.0f * static_cast<float>(i)) / (2.0f * static_cast<float>(count)) + 0.028f;
      wave.AddKey({crestTime, 1.1f * random.Range(d, config.amplitude)});
    }
  }
  return holePos;
}

void ConfigureBorder(ArcShape& arc, AnimationCurve& wave, float amplitude, bool right) {
  wave = AnimationCurve({{0, right ? amplitude : 0.0f}, {1, right ? 0.0f : amplitude}});
  if (arc.precision < 1) arc.precision = 1;
}

void ConfigureWater(ArcShape& arc) {
  arc.precision = static_cast<int>(arc.angle * 40.0f);
  if (arc.precision < 1) arc.precision = 1;
}

} // namespace TerrainGeometry

void TerrainGeometry::Upload(TerrainMeshData& data, Engine::Render::Mesh& mesh) {
  mesh.Clear();
  mesh.vertices = std::move(data.vertices);
  mesh.triangles = std::move(data.triangles);
  mesh.uv = std::move(data.uvs);
  mesh.RecalculateBounds();
}
