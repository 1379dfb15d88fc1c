/*
 * Keeps one folder path for the whole process, ending in a slash so that a file name can be
 * appended as it is. Init chooses it from the override or from SDL, and Path fills it in on first
 * use if Init has not. Path returns a reference to the shared string, so a later successful Init
 * changes what earlier holders read.
 */
#include "engine/platform/DataFolder.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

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

// An empty string means that no folder has been chosen yet, which is what Path tests.
std::string& Current() {
  static std::string path;
  return path;
}

} // namespace

bool Init(const std::string& overridePath, std::string* error) {
  if (overridePath.empty()) {
    Current() = PlatformPath();
  } else {
    std::string why;
    // The folder must exist before access can judge it. Creating files inside needs search
    // permission (X_OK) as well as write permission.
    if (!Files::EnsureDirectory(overridePath))
      why = "it is not a folder and cannot be created";
    else if (::access(overridePath.c_str(), W_OK | X_OK) != 0)
      why = std::string("it cannot be written: ") + std::strerror(errno);
    if (!why.empty()) {
      const std::string message = "cannot use '" + overridePath + "' as the data folder: " + why;
      Log::Error("data", "{}", message);
      if (error) *error = message;
      return false;
    }
    Current() = WithSlash(overridePath);
  }
  Log::Debug("data", "data folder: {}", Current());
  return true;
}

const std::string& Path() {
  if (Current().empty()) Current() = PlatformPath();
  return Current();
}

std::string File(const std::string& name) { return Path() + name; }

} // namespace Engine::DataFolder
