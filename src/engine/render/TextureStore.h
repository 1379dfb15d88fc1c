#pragma once
// Textures by resource path, loaded once and shared. Anything missing or unreadable comes back as the
// magenta and black placeholder, so broken art shows on screen instead of stopping the game, and is reported
// with one warning per path.
#include "engine/render/Texture.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace Engine::Render {

class TextureStore final {
public:
  static TextureStore& Shared();

  // "art/ball" or "art/ball.png"; absolute paths are used as they are.
  TexturePtr Load(const std::string& resourcePath);
  // Forgets what was loaded and which paths were reported, so a new run reports again.
  void Clear();
  int warningCount() const { return m_warnings; }

private:
  std::unordered_map<std::string, TexturePtr> m_cache;
  std::unordered_set<std::string> m_reported;
  int m_warnings = 0;
};

} // namespace Engine::Render
