#pragma once
// Geometry made by code (the planet's ground, fairways, greens, water): vertices in the object's local space,
// triangles as index triples, optional per-vertex colours and texture coordinates. A MeshFilter holds the
// mesh of an object, shared or its own; a MeshRenderer draws it with its material.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine::Render {

class Mesh final {
public:
  explicit Mesh(std::string name = "Mesh") : name(std::move(name)) {}

  std::string name;
  std::vector<Vec3> vertices;
  std::vector<int> triangles; // three indices per triangle
  std::vector<Color> colors;  // empty, or one per vertex
  std::vector<Vec2> uv;       // empty, or one per vertex

  void Clear();
  // Axis-aligned bounds of the vertices (local space); call after changing them.
  void RecalculateBounds();
  Vec3 boundsMin() const { return m_min; }
  Vec3 boundsMax() const { return m_max; }
  // False (logged once per mesh) when an index points outside the vertices or a per-vertex array has the wrong
  // length; drawing then skips the bad triangles and ignores the bad array.
  bool Validate() const;

private:
  Vec3 m_min{0, 0, 0}, m_max{0, 0, 0};
  mutable bool m_reported = false;
};

using MeshPtr = std::shared_ptr<Mesh>;

class MeshFilter final : public Component {
public:
  MeshPtr sharedMesh;
  // The mesh, made (named after the object) when there is none yet.
  Mesh& mesh();
};

class MeshRenderer final : public Renderer {
public:
  Color color = Color::White(); // multiplies the material's colour and vertex colours

  void Draw(RenderContext& context) override;
};

} // namespace Engine::Render
