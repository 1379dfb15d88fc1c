#include "engine/render/PictureFingerprint.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine::Render {
namespace {

constexpr std::uint64_t Seed = 0x243F6A8885A308D3ull;
constexpr std::uint64_t K1 = 0x9E3779B97F4A7C15ull, K2 = 0xC2B2AE3D27D4EB4Full;

std::uint64_t Rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

} // namespace

void PictureFingerprint::Begin(int width, int height) {
  m_width = width;
  m_height = height;
  m_covered = false;
  Restart();
}

void PictureFingerprint::Restart() {
  m_hash = Seed;
  m_drewSinceRestart = false;
  MixValue(m_width);
  MixValue(m_height);
}

void PictureFingerprint::Mix(const void* data, std::size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  std::uint64_t h = m_hash ^ (bytes * K2);
  for (; bytes >= 8; bytes -= 8, p += 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    h = Rotl(h ^ (w * K1), 31) * K2;
  }
  if (bytes > 0) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, bytes);
    h = Rotl(h ^ (w * K1), 31) * K2;
  }
  m_hash = h;
}

void PictureFingerprint::Clear(const Color& color, const Color& bars) {
  if (m_drewSinceRestart) m_covered = true;
  Restart();
  const char tag = 'C';
  MixValue(tag);
  MixValue(color);
  MixValue(bars);
}

// Two triangles that together are an axis-aligned rectangle reaching past every edge of the screen, in
// opaque vertex colours: they share one diagonal of the rectangle and each has the other two corners.
bool PictureFingerprint::CoversScreen(const Vertex* v[6]) const {
  float minX = v[0]->position.x, maxX = minX, minY = v[0]->position.y, maxY = minY;
  for (int i = 0; i < 6; ++i) {
    if (v[i]->color.a != 255) return false;
    minX = std::min(minX, v[i]->position.x);
    maxX = std::max(maxX, v[i]->position.x);
    minY = std::min(minY, v[i]->position.y);
    maxY = std::max(maxY, v[i]->position.y);
  }
  if (minX > 0 || minY > 0 || maxX < static_cast<float>(m_width) || maxY < static_cast<float>(m_height)) return false;
  // Each vertex at a corner: bit 0 right, bit 1 bottom.
  int corner[6];
  for (int i = 0; i < 6; ++i) {
    const SDL_FPoint& p = v[i]->position;
    const bool left = std::fabs(p.x - minX) < 0.01f, right = std::fabs(p.x - maxX) < 0.01f;
    const bool top = std::fabs(p.y - minY) < 0.01f, bottom = std::fabs(p.y - maxY) < 0.01f;
    if (!(left || right) || !(top || bottom)) return false;
    corner[i] = (right ? 1 : 0) | (bottom ? 2 : 0);
  }
  int seen[2] = {0, 0};
  for (int t = 0; t < 2; ++t)
    for (int i = 0; i < 3; ++i)
      seen[t] |= 1 << corner[t * 3 + i];
  // Three different corners each; together all four; shared: two opposite corners (0 and 3, or 1 and 2).
  auto bits = [](int m) { return (m & 1) + ((m >> 1) & 1) + ((m >> 2) & 1) + ((m >> 3) & 1); };
  const int shared = seen[0] & seen[1];
  return bits(seen[0]) == 3 && bits(seen[1]) == 3 && (seen[0] | seen[1]) == 0xF && (shared == 0x9 || shared == 0x6);
}

int PictureFingerprint::LastCover(const DrawList& list, const DrawCommand& c) {
  if (c.clipped && (c.clip.x > 0 || c.clip.y > 0 || c.clip.x + c.clip.w < m_width || c.clip.y + c.clip.h < m_height))
    return -1;
  const std::vector<Vertex>& vertices = list.vertices();
  const std::vector<int>& indices = list.indices();
  const int triangles = c.indexCount / 3;
  for (int t = triangles - 2; t >= 0; --t) {
    const Vertex* v[6];
    bool inRange = true;
    for (int i = 0; i < 6 && inRange; ++i) {
      const int at = c.firstVertex + indices[static_cast<std::size_t>(c.firstIndex + t * 3 + i)];
      inRange = at >= 0 && static_cast<std::size_t>(at) < vertices.size();
      if (inRange) v[i] = &vertices[static_cast<std::size_t>(at)];
    }
    if (!inRange || !CoversScreen(v)) continue;
    // The texture last: it is the same for the whole command, and only a screen-sized picture is looked at.
    // The grey copy keeps the alpha: a texture covers as well in grey as in colour.
    return !c.texture || c.texture->opaque() ? c.firstIndex + t * 3 : -1;
  }
  return -1;
}

void PictureFingerprint::Add(const DrawList& list) {
  const std::vector<Vertex>& vertices = list.vertices();
  const std::vector<int>& indices = list.indices();
  for (const DrawCommand& c : list.commands()) {
    if (c.indexCount < 3) continue;
    const int cover = LastCover(list, c);
    int from = c.firstIndex;
    if (cover >= 0) {
      if (m_drewSinceRestart || cover > c.firstIndex) m_covered = true;
      Restart();
      from = cover;
    }
    // A texture by its identity: its pixels never change once made. Positions in the list are left out (they
    // move when something hidden before draws more or less); what is drawn is the triangles' own vertices.
    const std::uint64_t texture = c.texture ? c.texture->id() : 0;
    const int fields[] = {c.grey,
                          c.clipped,
                          c.clip.x,
                          c.clip.y,
                          c.clip.w,
                          c.clip.h,
                          c.firstIndex + c.indexCount - from,
                          c.texture ? static_cast<int>(c.texture->filterMode) : -1,
                          c.texture ? static_cast<int>(c.texture->wrapMode) : -1};
    MixValue(texture);
    MixValue(fields);
    if (from == c.firstIndex) {
      Mix(vertices.data() + c.firstVertex, static_cast<std::size_t>(c.vertexCount) * sizeof(Vertex));
      Mix(indices.data() + c.firstIndex, static_cast<std::size_t>(c.indexCount) * sizeof(int));
    } else {
      for (int i = from; i < c.firstIndex + c.indexCount; ++i) {
        const int at = c.firstVertex + indices[static_cast<std::size_t>(i)];
        if (at >= 0 && static_cast<std::size_t>(at) < vertices.size()) MixValue(vertices[static_cast<std::size_t>(at)]);
      }
    }
    m_drewSinceRestart = true;
  }
}

} // namespace Engine::Render
