#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/TextureStore.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace Engine::Render {
namespace {

std::atomic<std::uint64_t> g_nextId{1};

// The weights add up to 1000 and the 500 rounds to nearest: pure red gives (76245 + 500) / 1000 =
// 76, white stays 255. Alpha is copied unchanged so the grey picture keeps its shape.
std::vector<std::uint8_t> GreyOf(const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> grey(rgba.size());
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    // Rec. 601 luma: what the eye reads as brightness, so the grey world keeps its contrast.
    int y = (299 * rgba[i] + 587 * rgba[i + 1] + 114 * rgba[i + 2] + 500) / 1000;
    auto v = static_cast<std::uint8_t>(std::min(255, y));
    grey[i] = grey[i + 1] = grey[i + 2] = v;
    grey[i + 3] = rgba[i + 3];
  }
  return grey;
}

} // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name, bool makeGreyCopy)
    : m_width(std::max(1, width)), m_height(std::max(1, height)), m_rgba(std::move(rgba)), m_name(std::move(name)),
      m_id(g_nextId++) {
  const std::size_t need = static_cast<std::size_t>(m_width) * m_height * 4;
  if (m_rgba.size() != need) m_rgba.resize(need, 0);
  m_greyWanted = makeGreyCopy;
}

std::shared_ptr<Texture> Texture::FromFile(int width, int height, std::string file, std::string name,
                                           bool makeGreyCopy) {
  return std::shared_ptr<Texture>(new Texture(width, height, std::move(file), std::move(name), makeGreyCopy));
}

Texture::Texture(int width, int height, std::string file, std::string name, bool makeGreyCopy)
    : m_width(std::max(1, width)), m_height(std::max(1, height)), m_greyWanted(makeGreyCopy), m_source(std::move(file)),
      m_released(true), m_name(std::move(name)), m_id(g_nextId++) {}

bool Texture::opaque() const {
  if (!m_opaqueKnown) {
    pixels();
    if (!m_opaqueKnown) ScanAlpha();
  }
  return m_opaque;
}

void Texture::ScanAlpha() const {
  m_opaque = !m_rgba.empty();
  for (std::size_t i = 3; m_opaque && i < m_rgba.size(); i += 4)
    m_opaque = m_rgba[i] == 255;
  m_opaqueKnown = true;
}

const std::vector<std::uint8_t>& Texture::pixels() const {
  if (m_released) {
    m_released = false;
    const std::size_t need = static_cast<std::size_t>(m_width) * m_height * 4;
    auto image = Image::Load(m_source);
    if (image && image->width == m_width && image->height == m_height && image->rgba.size() == need) {
      m_rgba = std::move(image->rgba);
      ScanAlpha(); // known from now on, whether or not the pixels are let go again
    } else {
      Log::Warn("render", "texture \"{}\" could not be read from {}: it shows transparent", m_name, m_source);
      m_rgba.assign(need, 0);
    }
  }
  return m_rgba;
}

const std::vector<std::uint8_t>& Texture::greyPixels() const {
  if (!m_greyWanted) return pixels();
  if (m_grey.empty()) m_grey = GreyOf(pixels());
  return m_grey;
}

void Texture::ReleasePixels() const {
  if (m_source.empty() || m_released) return;
  std::vector<std::uint8_t>().swap(m_rgba);
  std::vector<std::uint8_t>().swap(m_grey);
  m_released = true;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba, std::string name,
                                             bool makeGreyCopy) {
  return std::make_shared<Texture>(width, height, std::move(rgba), std::move(name), makeGreyCopy);
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name, bool makeGreyCopy) {
  if (!surface) return Placeholder();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
  if (!rgba) return Placeholder();
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  // Copied row by row because SDL may pad rows: pitch can be larger than w * 4, while our buffer
  // is tightly packed.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&pixels[static_cast<std::size_t>(y) * rgba->w * 4],
                static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  int w = rgba->w, h = rgba->h;
  SDL_FreeSurface(rgba);
  return FromPixels(w, h, std::move(pixels), std::move(name), makeGreyCopy);
}

std::shared_ptr<Texture> Texture::Load(const std::string& resourcePath) {
  return TextureStore::Shared().Load(resourcePath);
}

const std::shared_ptr<Texture>& Texture::Placeholder() {
  static const std::shared_ptr<Texture> tex = [] {
    const int size = 64, cell = 8;
    std::vector<std::uint8_t> px(size * size * 4);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // Cells alternate every 8 pixels: (0, 0) is magenta, (8, 0) black and (8, 8) magenta
        // again.
        bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
        std::uint8_t* p = &px[(y * size + x) * 4];
        p[0] = magenta ? 255 : 0;
        p[1] = 0;
        p[2] = magenta ? 255 : 0;
        p[3] = 255;
      }
    auto t = FromPixels(size, size, std::move(px), "placeholder", false);
    t->m_placeholder = true;
    t->filterMode = FilterMode::Point;
    return t;
  }();
  return tex;
}

const std::shared_ptr<Texture>& Texture::White() {
  static const std::shared_ptr<Texture> tex = FromPixels(1, 1, {255, 255, 255, 255}, "white", false);
  return tex;
}

const std::shared_ptr<Texture>& Texture::SoftDot() {
  static const std::shared_ptr<Texture> tex = [] {
    const int size = 64;
    std::vector<std::uint8_t> px(size * size * 4);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // Pixel centres mapped to -1..1, so the dot is symmetric and its rim touches the edges of
        // the texture. Corners lie farther than 1 from the centre and clamp to alpha 0.
        float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
        float d = std::sqrt(dx * dx + dy * dy);
        float a = std::clamp(1.0f - d, 0.0f, 1.0f);
        a = a * a * (3 - 2 * a); // smooth falloff towards the rim
        std::uint8_t* p = &px[(y * size + x) * 4];
        // Colour stays white even where alpha is 0, so bilinear filtering brings no dark fringe
        // into the rim.
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<std::uint8_t>(std::lround(a * 255));
      }
    return FromPixels(size, size, std::move(px), "soft-dot", false);
  }();
  return tex;
}

} // namespace Engine::Render
