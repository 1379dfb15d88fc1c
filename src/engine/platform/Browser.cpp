/*
 * Judges an address by its text alone, then hands it to the replacement opener if one is set, or
 * else to SDL. Open runs IsAcceptable before either, so a replacement sees only accepted
 * addresses.
 */
#include "engine/platform/Browser.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace Engine::Browser {
namespace {

std::function<bool(const std::string&)>& Opener() {
  static std::function<bool(const std::string&)> opener;
  return opener;
}

// Only `s` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

} // namespace

bool IsAcceptable(const std::string& address) {
  constexpr std::size_t MaxLength = 2048;
  if (address.empty() || address.size() > MaxLength) return false;
  // No spaces or control characters: a real address has them percent-encoded.
  if (std::any_of(address.begin(), address.end(), [](char c) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // count as control characters.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
      }))
    return false;
  // "mailto:" is 7 characters long, so something must follow it.
  if (StartsWithNoCase(address, "mailto:")) return address.size() > 7 && address.find('@') != std::string::npos;
  std::string rest;
  if (StartsWithNoCase(address, "https://"))
    rest = address.substr(8);
  else if (StartsWithNoCase(address, "http://"))
    rest = address.substr(7);
  else
    return false;
  // A host must follow, not another slash or nothing.
  std::string host = rest.substr(0, rest.find_first_of("/?#"));
  // Drops a user name and password before the host check: "user@:80" leaves ":80", a port with no
  // host, which is refused. The host was cut at the first slash, question mark or hash, so an '@'
  // in the path plays no part.
  if (auto at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
  return !host.empty() && host.front() != ':';
}

bool Open(const std::string& address) {
  if (!IsAcceptable(address)) {
    Log::Warn("browser", "not opening '{}': only http, https and mailto addresses are opened", address);
    return false;
  }
  if (const auto& opener = Opener()) return opener(address);
  // SDL starts the desktop's opener directly (no shell in between).
  if (SDL_OpenURL(address.c_str()) != 0) {
    Log::Error("browser", "could not open '{}': {}", address, SDL_GetError());
    return false;
  }
  Log::Info("browser", "opened '{}'", address);
  return true;
}

void SetOpener(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }

} // namespace Engine::Browser
