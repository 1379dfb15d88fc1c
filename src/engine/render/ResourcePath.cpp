/*
 * Probes a fixed list of roots for a resource path and returns the first regular file found.
 * Failure is an empty string, not an exception, so callers have to test the result.
 */
#include "engine/render/ResourcePath.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace Engine::ResourcePath {
namespace {

bool IsFile(const std::filesystem::path& p) {
  // With an error_code, a path that can't be examined counts as no file instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

const std::string& BaseAssets() {
  static const std::string path = [] {
    std::string out;
    if (char* base = SDL_GetBasePath()) {
      out = std::string(base) + "assets";
      SDL_free(base);
    }
    return out;
  }();
  return path;
}

} // namespace

std::string Resolve(const std::string& path) {
  if (path.empty()) return {};
  std::filesystem::path p(path);
  if (p.is_absolute()) return IsFile(p) ? path : std::string();
  for (const std::string& root : {std::string(QUILLO_BUILD_ASSETS), BaseAssets(), std::string(QUILLO_SOURCE_ASSETS)}) {
    // An empty root would make the candidate relative to the working directory.
    if (root.empty()) continue;
    std::filesystem::path candidate = std::filesystem::path(root) / p;
    if (IsFile(candidate)) return candidate.string();
  }
  return {};
}

std::string WithDefaultExtension(const std::string& path, const char* extension) {
  std::filesystem::path p(path);
  if (p.has_extension()) return path;
  return path + extension;
}

} // namespace Engine::ResourcePath
