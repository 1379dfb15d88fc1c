#pragma once
// What one frame shows, as a number: two frames with the same fingerprint look the same, so a still screen
// need not be drawn again. The fingerprint folds in what the render device is given, in order (clears,
// triangles with their colours and texture coordinates, textures by identity, clip rectangles), but only
// what can still be seen: a picture that covers the whole screen with opaque pixels (a camera's clear, a
// menu's solid background) hides everything drawn before it, which is then left out. Whatever moves under
// such a cover changes nothing on screen, and `covered()` says that the frame had such a hidden part.
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

#include <cstdint>

namespace Engine::Render {

class PictureFingerprint final {
public:
  // A new frame on a screen of `width` x `height` pixels (where draw lists' coordinates are).
  void Begin(int width, int height);
  // The whole screen filled with one colour (a clear; `bars` outside it in a letterboxed window), then
  // `list` drawn over what is there.
  void Clear(const Color& color, const Color& bars = Color::Black());
  void Add(const DrawList& list);

  std::uint64_t value() const { return m_hash; }
  // Something drawn this frame was wholly hidden by a later full-screen opaque picture.
  bool covered() const { return m_covered; }

  // The first index (into the list's indices) of the last pair of triangles of `command` that fills the
  // whole screen with opaque pixels, or -1. Exposed for tests.
  int LastCover(const DrawList& list, const DrawCommand& command);

private:
  void Mix(const void* data, std::size_t bytes);
  template <typename T> void MixValue(const T& value) { Mix(&value, sizeof value); }
  // Forgets what came before: it is hidden.
  void Restart();
  bool CoversScreen(const Vertex* v[6]) const;

  std::uint64_t m_hash = 0;
  int m_width = 0, m_height = 0;
  bool m_covered = false;
  bool m_drewSinceRestart = false;
};

} // namespace Engine::Render
