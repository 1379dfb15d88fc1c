#pragma once
// Textured, coloured triangles in screen pixels (origin top-left, y down), grouped into as few draw calls as
// possible: consecutive triangles with the same texture, grey flag and clip rectangle are merged, so a frame
// of sprites sharing an atlas becomes one SDL_RenderGeometry call. The world pass and the UI both fill one.
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <span>
#include <vector>

namespace Engine::Render {

using Vertex = SDL_Vertex; // position in pixels, colour 0..255, texture coordinate 0..1

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  bool operator==(const Rect&) const = default;
};

SDL_Color ToSdl(const Color& c);

struct DrawCommand {
  const Texture* texture = nullptr; // null: untextured
  bool grey = false;                // draw the texture's grey copy
  bool clipped = false;
  SDL_Rect clip{0, 0, 0, 0};
  int firstVertex = 0, vertexCount = 0;
  int firstIndex = 0, indexCount = 0; // indices count from the command's first vertex
};

class DrawList final {
public:
  void Clear();

  // Clipping in pixels; nested rectangles intersect with the enclosing one.
  void PushClipRect(const Rect& r);
  void PopClipRect();
  bool clipped() const { return !m_clips.empty(); }

  // Triangles wholly outside `area` (pixels) are left out: they would not touch a pixel of the screen. The world
  // pass sets it to the screen with a pixel to spare; Clear forgets it, so overlays draw everything.
  void SetCullArea(const Rect& area);
  bool Outside(float minX, float minY, float maxX, float maxY) const {
    return m_culling &&
           (maxX < m_cull.x || maxY < m_cull.y || minX > m_cull.x + m_cull.w || minY > m_cull.y + m_cull.h);
  }
  bool Outside(const Vertex& a, const Vertex& b, const Vertex& c) const;

  // Appends triangles; `indices` count from the first of `vertices`. The texture must outlive the frame.
  void AddTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                    bool grey = false);
  // Room for `vertexCount` vertices and `indexCount` indices, to be filled by the caller. Indices written
  // there count from the returned `baseIndex` (add it to each).
  struct Reservation {
    Vertex* vertices;
    int* indices;
    int baseIndex;
  };
  Reservation Reserve(const Texture* texture, int vertexCount, int indexCount, bool grey = false);
  // Gives back the end of the latest reservation when fewer vertices and indices were filled than reserved
  // (what was culled); a reservation left empty leaves no command behind, so its neighbours still merge.
  void ShrinkLast(int unusedVertices, int unusedIndices);

  // A quad from four corners (clockwise from top-left on screen) with a UV rectangle (u0, v0, u1, v1).
  void AddQuad(const Texture* texture, const Vec2 corners[4], const Vec4& uv, const Color& color, bool grey = false);
  // An axis-aligned image: `dst` in pixels, `uv` as (u0, v0, u1, v1).
  void AddImage(const Texture* texture, const Rect& dst, const Color& color = Color::White(),
                const Vec4& uv = {0, 0, 1, 1});
  void AddRect(const Rect& dst, const Color& color) { AddImage(nullptr, dst, color); }

  const std::vector<Vertex>& vertices() const { return m_vertices; }
  const std::vector<int>& indices() const { return m_indices; }
  const std::vector<DrawCommand>& commands() const { return m_commands; }
  int triangleCount() const { return static_cast<int>(m_indices.size() / 3); }

  // Vertices a renderer may work in before it sends them (a mesh carried to the screen), kept with the list so
  // that its memory lasts from frame to frame; Clear leaves it alone.
  std::vector<Vertex>& scratch() { return m_scratch; }

private:
  DrawCommand& CommandFor(const Texture* texture, bool grey);

  std::vector<Vertex> m_vertices;
  std::vector<int> m_indices;
  std::vector<DrawCommand> m_commands;
  std::vector<SDL_Rect> m_clips;
  std::vector<Vertex> m_scratch;
  Rect m_cull;
  bool m_culling = false;
};

} // namespace Engine::Render
