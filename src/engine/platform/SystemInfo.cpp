/*
 * Gathers what SDL, uname and the Linux hardware files tell about the machine, and names the
 * player's language in English. Each source may fail on its own: its fields then keep their
 * defaults or a plainer value from an earlier step. Describe asks afresh on every call and caches
 * nothing.
 */
#include "engine/platform/SystemInfo.h"

#include "engine/core/Log.h"
#include "engine/platform/Culture.h"
#include "engine/platform/Files.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <cstdlib>

namespace Engine::SystemInfo {
namespace {

// Cuts the tail only; the hardware files end in a newline that would otherwise land inside the
// joined model name.
std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\r'))
    s.pop_back();
  return s;
}

std::string EnglishName(const std::string& code) { return Culture::EnglishLanguageName(code); }

} // namespace

Device Describe() {
  Device d;
  d.platform = SDL_GetPlatform();
  d.cpuCount = SDL_GetCPUCount();
  d.systemMemoryMB = SDL_GetSystemRAM();
  utsname u{};
  if (::uname(&u) == 0) {
    d.operatingSystem = std::string(u.sysname) + " " + u.release + " " + u.machine;
    d.deviceModel = u.machine;
  } else {
    d.operatingSystem = d.platform;
  }
  // Desktop Linux names the hardware here; phones and containers often do not.
  std::string vendor = Trimmed(Files::ReadAll("/sys/devices/virtual/dmi/id/sys_vendor").value_or(""));
  std::string product = Trimmed(Files::ReadAll("/sys/devices/virtual/dmi/id/product_name").value_or(""));
  // Replaces the machine type set from uname. A vendor without a product is not used, so "x86_64"
  // then stays.
  if (!product.empty()) d.deviceModel = vendor.empty() ? product : vendor + " " + product;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0) {
      d.screenWidth = mode.w;
      d.screenHeight = mode.h;
    }
  }
  return d;
}

std::string SystemLanguage() {
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string found;
    // The list ends with an entry whose language is null. The first language that has an English
    // name wins; the name is copied into found before the list is freed.
    for (SDL_Locale* l = locales; l->language && found.empty(); ++l)
      found = EnglishName(l->language);
    SDL_free(locales);
    if (!found.empty()) return found;
  }
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // "fr_FR.UTF-8" gives "French"; a value such as "C" has no language name, so the next variable
    // is tried.
    if (const char* v = std::getenv(var); v && *v) {
      std::string name = EnglishName(v);
      if (!name.empty()) return name;
    }
  }
  return "English";
}

const std::string& ApplicationIdentifier() {
  static const std::string id = "com.quillo.golf";
  return id;
}

const std::string& ApplicationVersion() {
  static const std::string version = QUILLO_VERSION;
  return version;
}

} // namespace Engine::SystemInfo
