#include "engine/platform/DataFolder.h"

#include "engine/platform/Files.h"
#include "engine/core/Log.h"

#include <SDL.h>

namespace Engine::DataFolder {
namespace {

std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

std::string PlatformPath() {
  // SDL creates the folder when it answers.
  char* raw = SDL_GetPrefPath("Quillo", "QuilloGolf");
  if (!raw) {
    Log::Error("data", "no preference folder on this system ({}); using the current folder", SDL_GetError());
    return "./";
  }
  std::string path = WithSlash(raw);
  SDL_free(raw);
  return path;
}

std::string& Current() {
  static std::string path;
  return path;
}

} // namespace

void Init(const std::string& overridePath) {
  if (overridePath.empty()) {
    Current() = PlatformPath();
  } else if (Files::EnsureDirectory(overridePath)) {
    Current() = WithSlash(overridePath);
  } else {
    Log::Error("data", "cannot use '{}' as the data folder; using the platform's folder", overridePath);
    Current() = PlatformPath();
  }
  Log::Debug("data", "data folder: {}", Current());
}

const std::string& Path() {
  if (Current().empty()) Current() = PlatformPath();
  return Current();
}

std::string File(const std::string& name) { return Path() + name; }

} // namespace Engine::DataFolder
