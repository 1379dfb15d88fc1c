#include "engine/render/TextureStore.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

namespace Engine::Render {
namespace {

// The width and height a PNG file's header gives, without reading the picture; none for anything else.
std::optional<std::pair<int, int>> PngSize(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(h, signature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return std::nullopt;
  const auto word = [&](int at) {
    return (std::uint32_t{h[at]} << 24) | (std::uint32_t{h[at + 1]} << 16) | (std::uint32_t{h[at + 2]} << 8) |
           std::uint32_t{h[at + 3]};
  };
  const std::uint32_t w = word(16), ht = word(20);
  constexpr std::uint32_t Largest = 16384;
  if (w == 0 || ht == 0 || w > Largest || ht > Largest) return std::nullopt;
  return std::make_pair(static_cast<int>(w), static_cast<int>(ht));
}

} // namespace

namespace {

// As std::filesystem::path(p).has_extension(), without making a path: the file name (after the last '/') has a
// '.' that is not its first character, and is not "..".
bool HasExtension(const std::string& p) {
  const std::size_t slash = p.find_last_of('/');
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = p.find_last_of('.');
  if (dot == std::string::npos || dot <= name) return false;
  return p.compare(name, std::string::npos, "..") != 0;
}

} // namespace

TextureStore& TextureStore::Shared() {
  static TextureStore store;
  return store;
}

TexturePtr TextureStore::Load(const std::string& resourcePath) {
  // A path asked for before is found as it was given, without making a string (animations ask on every frame
  // they switch to); a path without an extension is kept under both names.
  if (auto it = m_cache.find(resourcePath); it != m_cache.end()) return it->second;
  const std::string path = HasExtension(resourcePath) ? resourcePath : resourcePath + ".png";
  if (auto it = m_cache.find(path); it != m_cache.end()) {
    m_cache.emplace(resourcePath, it->second);
    return it->second;
  }

  TexturePtr texture;
  std::string problem;
  std::string file;
  if (std::filesystem::path(path).is_absolute()) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) file = path;
  } else if (auto found = ResourceStore::Shared().ResolveFile(path)) {
    file = *found;
  }
  if (file.empty()) {
    problem = "missing";
  } else if (const auto size = PngSize(file)) {
    texture = Texture::FromFile(size->first, size->second, file, path, true);
  } else if (auto image = Image::Load(file)) {
    texture = Texture::FromPixels(image->width, image->height, std::move(image->rgba), path, true);
    texture->m_source = file;
  } else {
    problem = "unreadable";
  }
  if (!texture) {
    texture = Texture::Placeholder();
    if (m_reported.insert(path).second) {
      ++m_warnings;
      Log::Warn("render", "texture \"{}\" is {}: showing the placeholder", path, problem);
    }
  }
  m_cache.emplace(path, texture);
  if (path != resourcePath) m_cache.emplace(resourcePath, texture);
  return texture;
}

void TextureStore::Clear() {
  // Drops only the store's references; textures still held elsewhere stay alive.
  m_cache.clear();
  m_reported.clear();
  m_warnings = 0;
}

} // namespace Engine::Render
