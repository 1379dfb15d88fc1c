#pragma once
// The arithmetic behind the planet's generated meshes, kept apart from the components so the planet generator
// and the tests can use it without a scene. Mesh angles are degrees clockwise from +x of the mesh's local
// frame: the point at radius r is (r cos φ, −r sin φ). The game's angle is −90 − φ.
#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

#include <vector>

namespace Engine::Render {
class Mesh;
}

// The fields of one surface arc. The terrain components (GreenMesh, WaterMesh, PlanetMesh) hold them by deriving
// from it, so the fields keep their names on each component and are declared here once.
struct ArcShape {
  int precision = 60;     // segments N
  float startAngle = 0;   // mesh angle of the arc's start
  float angleDiff = 0;    // how much narrower the inner edge is (half at each end)
  float angle = 0.1f;     // angular width
  float startRadius = 0;  // inner radius
  float endRadius = 1000; // outer radius before the wave
};

struct TerrainMeshData {
  std::vector<Engine::Vec3> vertices; // 2N + 2: even on the inner edge, odd on the outer edge
  std::vector<Engine::Vec2> uvs;
  std::vector<int> triangles; // 6N
};

// Where a green's hole holder sits, in the mesh's local frame.
struct HoleFrame {
  Engine::Vec3 position{0, 0, 0};
  float rotationZ = 0; // degrees; the holder's up axis points away from the planet centre
  Engine::Vec2 right() const;
  Engine::Vec2 up() const;
};

namespace TerrainGeometry {

// Replaces the mesh's contents with the generated data (moved out of it).
void Upload(TerrainMeshData& data, Engine::Render::Mesh& mesh);

Engine::Vec2 PointAt(float radius, float meshAngleDeg);

// The hole holder's pose for a green whose hole sits at `holePos` (0..1 along the arc).
HoleFrame PlaceHole(const ArcShape& arc, const Engine::AnimationCurve& wave, float holePos);

// A shaped surface arc (fairway, bunker, green, hill, border). With `hole` the collider drops into a notch
// `holeRadius` wide and 0.4 deep under the hole. The collider path runs 0.1 below the drawn surface and is
// closed along the inner edge.
void BuildGreen(const ArcShape& arc, const Engine::AnimationCurve& wave, const HoleFrame* hole, float holeRadius,
                TerrainMeshData& mesh, std::vector<Engine::Vec2>& colliderPath);

// A pond: flat surface (the water body's path) and a basin below it for the sunk ball to rest on.
void BuildWater(const ArcShape& arc, TerrainMeshData& mesh, std::vector<Engine::Vec2>& surfacePath,
                std::vector<Engine::Vec2>& floorPath);

// The ground disc (or a sector of it). No collider.
void BuildPlanet(const ArcShape& arc, TerrainMeshData& mesh);

// Height of the surface wave above endRadius at a mesh angle.
float GetHeight(const ArcShape& arc, const Engine::AnimationCurve& wave, float meshAngleDeg);

// The middle of the arc in the game's angle convention, the chord's width, and the chord's midpoint (local).
struct ArcLimits {
  float angle = 0;
  float width = 0;
  Engine::Vec2 middle{0, 0};
};
ArcLimits GetLimits(const ArcShape& arc);

// Signed angle from (0, 1) to d in degrees, positive when d points left of straight up (or straight up).
float SignedAngleFromUp(Engine::Vec2 d);

// Authoring: shapes a green's wave with `waveCount` dips and crests; the hole goes into dip `holeWavePosition`.
// Returns holePos. Sets arc.precision to 100 segments a degree.
struct GreenConfig {
  float amplitude = 0.5f;
  int waveCount = 3;
  int holeWavePosition = 1;
  bool haveStart = true;
};
float ConfigureGreen(ArcShape& arc, Engine::AnimationCurve& wave, const GreenConfig& config, Engine::Random& random);
// Authoring: a border ramping between a green's height and the plain ground.
void ConfigureBorder(ArcShape& arc, Engine::AnimationCurve& wave, float amplitude, bool right);
// Authoring: a pond's precision (40 segments a degree).
void ConfigureWater(ArcShape& arc);

} // namespace TerrainGeometry
