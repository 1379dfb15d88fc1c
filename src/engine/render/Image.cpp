/*
 * Bounds-checked pixel access, image files in and out, and a per-channel comparison, all over one
 * tightly packed buffer. Load converts whatever SDL_image decodes into that layout, so At, Set,
 * SavePng and Compare need no format handling of their own.
 */
#include "engine/render/Image.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <stb_image_write.h>

#include <cstdlib>

namespace Engine::Render {

Rgba8 Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  // Rows follow each other without padding: in an image 10 pixels wide, (3, 2) starts at byte (2 *
  // 10 + 3) * 4 = 92.
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Rgba8 c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

bool Image::SavePng(const std::string& path) const {
  if (empty()) {
    Log::Error("render", "cannot save an empty image to {}", path);
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::Error("render", "could not write {}", path);
    return false;
  }
  return true;
}

std::optional<Image> Image::Load(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return std::nullopt;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return std::nullopt;
  Image out(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  // Rows are copied one at a time because the surface's pitch may be larger than w * 4.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&out.rgba[static_cast<std::size_t>(y) * rgba->w * 4],
                static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

ImageDifference Compare(const Image& a, const Image& b, int threshold) {
  ImageDifference d;
  d.sameSize = a.width == b.width && a.height == b.height && a.rgba.size() == b.rgba.size();
  // The deltas stay zero here, so a caller has to look at sameSize first; leaving on empty images
  // also avoids dividing by zero below.
  if (!d.sameSize || a.empty()) return d;
  long long sum = 0;
  const std::size_t pixels = static_cast<std::size_t>(a.width) * a.height;
  for (std::size_t i = 0; i < pixels; ++i) {
    // A pixel counts once, by its worst channel: deltas 0, 3, 7, 1 with threshold 5 add 11 to the
    // sum and one pixel to the count.
    int worst = 0;
    for (int c = 0; c < 4; ++c) {
      int delta = std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c]));
      sum += delta;
      if (delta > worst) worst = delta;
    }
    if (worst > d.maxChannelDelta) d.maxChannelDelta = worst;
    if (worst > threshold) ++d.pixelsOverThreshold;
  }
  d.meanChannelDelta = static_cast<double>(sum) / static_cast<double>(pixels * 4);
  return d;
}

} // namespace Engine::Render
