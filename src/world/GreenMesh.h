#pragma once
// A surface arc with a shaped top: fairway pieces, bunkers, greens, hills and the borders that ramp up to a
// green. Before the planet's first frame it generates its mesh and, from the same points, the outline its
// collider rolls the ball on (0.1 below the drawn surface); a green also digs the notch under its hole and
// puts the hole object into its hole holder. Angles here are mesh angles: degrees clockwise from +x.
#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "world/TerrainGeometry.h"

namespace Engine {
class Transform;
namespace Physics {
class PolygonCollider2D;
}
namespace Render {
class MeshFilter;
}
} // namespace Engine

class GreenMesh final : public Engine::Component, public ArcShape {
public:
  float holeRadius = 0.2f;
  float holePos = 0.1f;
  Engine::Render::MeshFilter* m_meshFilter = nullptr;
  Engine::Physics::PolygonCollider2D* m_collider = nullptr; // may be empty
  Engine::AnimationCurve m_wave = Engine::AnimationCurve::Constant(0);
  Engine::Transform* m_hole = nullptr; // holder of the hole; greens only

  void Start() override;

  void GenerateMesh();
  void PlaceHole();
  // Wave height above endRadius at a mesh angle.
  float GetHeight(float meshAngle) const;
  // The middle of the arc (game angle) and its chord width; returns the chord's midpoint in the world.
  Engine::Vec2 GetLimits(float& outAngle, float& outWidth) const;
  // Game angle of the hole seen from the planet centre (0 without a hole holder).
  float GetHoleAngle(const Engine::Vec3& planetCenter) const;
  // The hole object dug into this green, or null.
  Engine::GameObject* hole() const;

  // Authoring: shape the arc as a green, a border, or clear it.
  void Configure(float startAngle, float angle, float endRadius, float amplitude, int waveCount, int holeWavePosition,
                 bool haveStart);
  void ConfigureBorder(float startAngle, float endRadius, float angle, float amplitude, bool right);
  void CleanHole();
  void Reset();

  ArcShape shape() const;
  void SetShape(const ArcShape& arc);
  bool generated() const { return m_generated; }

private:
  void CreateHoleObject();
  bool m_generated = false;
};
