#pragma once
// What a renderer draws into for one camera: the camera's world-to-screen mapping and the frame's DrawList.
// Triangles given in an object's local space are carried to screen pixels here; a material whose texture
// repeats has its triangles cut along texture-cell borders first, because SDL's renderer clamps texture
// coordinates to 0..1.
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

#include <span>
#include <vector>

namespace Engine::Render {

class Camera;
class Material;

class RenderContext final {
public:
  // With `cull`, triangles wholly off the screen are not sent.
  RenderContext(DrawList& list, const Camera& camera, int screenWidth, int screenHeight, bool cull = true);

  DrawList& list() { return m_list; }
  const Camera& camera() const { return m_camera; }
  // Maps a world point to (x, y) in screen pixels (homogeneous: divide by w).
  const Mat4& worldToScreen() const { return m_worldToScreen; }
  Vec2 ToScreen(const Mat4& objectToScreen, const Vec3& p) const;

  struct Mesh2D {
    std::span<const Vec3> positions;
    std::span<const int> indices;
    std::span<const Vec2> uvs;     // may be empty
    std::span<const Color> colors; // may be empty: white
  };
  // Draws `mesh` (object space) with `objectToWorld`, tinted by `tint`, with the material's texture, UV
  // scale and offset. `texture` overrides the material's texture when given.
  void DrawMesh(const Mesh2D& mesh, const Mat4& objectToWorld, const Material* material, const Color& tint,
                const Texture* texture = nullptr);

private:
  void EmitWrapped(const Texture* texture, bool grey, const Vertex tri[3]);

  DrawList& m_list;
  const Camera& m_camera;
  Mat4 m_worldToScreen;
};

} // namespace Engine::Render
