#include "engine/render/TextureStore.h"

#include "engine/platform/Log.h"
#include "engine/render/Image.h"
#include "engine/render/ResourcePath.h"

namespace Engine::Render {

TextureStore& TextureStore::Shared() {
  static TextureStore store;
  return store;
}

TexturePtr TextureStore::Load(const std::string& resourcePath) {
  const std::string path = ResourcePath::WithDefaultExtension(resourcePath, ".png");
  if (auto it = m_cache.find(path); it != m_cache.end()) return it->second;

  TexturePtr texture;
  std::string problem;
  const std::string file = ResourcePath::Resolve(path);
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
  m_cache.clear();
  m_reported.clear();
  m_warnings = 0;
}

} // namespace Engine::Render
