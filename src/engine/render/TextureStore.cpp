/*
 * Maps resource paths to shared textures. Load settles the cache key, looks in the cache, then
 * finds and decodes the file, and stores whatever it ends up with. Failures are cached as well, so
 * a file added later is not picked up until Clear.
 */
#include "engine/render/TextureStore.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"

#include <filesystem>

namespace Engine::Render {

TextureStore& TextureStore::Shared() {
  static TextureStore store;
  return store;
}

TexturePtr TextureStore::Load(const std::string& resourcePath) {
  // The extension is added before the lookup so that "art/ball" and "art/ball.png" share one
  // entry.
  const std::string path = std::filesystem::path(resourcePath).has_extension() ? resourcePath : resourcePath + ".png";
  if (auto it = m_cache.find(path); it != m_cache.end()) return it->second;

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
  } else if (auto image = Image::Load(file)) {
    texture = Texture::FromPixels(image->width, image->height, std::move(image->rgba), path, true);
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
  return texture;
}

void TextureStore::Clear() {
  // Drops only the store's references; textures still held elsewhere stay alive.
  m_cache.clear();
  m_reported.clear();
  m_warnings = 0;
}

} // namespace Engine::Render
