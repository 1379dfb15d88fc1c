/*
 * Turns JSON settings assets into typed fields. LoadSettingsJson fetches a document and keeps it
 * for the rest of the run, and OVModuleSettings::Read copies its fields out through the
 * SettingsField readers. Those readers write to their output only after the kind check passes, so
 * whatever the field held before the call serves as its default. An absent key is silent, while a
 * present key of the wrong kind is logged.
 */
#include "sdk/OVModuleSettings.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace Orvane {

std::optional<OVColor> OVColor::Parse(const std::string& text) {
  std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
  // The length is checked after at most one leading '#' is dropped, so short forms such as "#FFF"
  // and eight-digit forms with alpha are refused.
  if (hex.size() != 6) return std::nullopt;
  unsigned value = 0;
  for (char c : hex) {
    int d = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : -1;
    if (d < 0) return std::nullopt;
    // Each digit shifts the earlier ones up by four bits. "#1A2B3C" ends as 0x1A2B3C, and the
    // casts below keep the low byte of each shift: 0x1A (26), 0x2B (43) and 0x3C (60).
    value = value * 16 + static_cast<unsigned>(d);
  }
  return OVColor{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                 static_cast<std::uint8_t>(value)};
}

std::string OVColor::Hex() const {
  // Three bytes give exactly six digits, so with the terminator seven of the eight characters are
  // used.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", r, g, b);
  return buffer;
}

namespace SettingsField {
namespace {
void WrongKind(const char* key, const char* kind, const std::string& assetName) {
  Engine::Log::Warn("OV", "settings '{}': '{}' should be {}; keeping the default", assetName, key, kind);
}
} // namespace

bool Read(const nlohmann::json& json, const char* key, std::string& out, const std::string& assetName) {
  auto it = json.find(key);
  if (it == json.end()) return false;
  if (!it->is_string()) {
    WrongKind(key, "a text", assetName);
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool Read(const nlohmann::json& json, const char* key, bool& out, const std::string& assetName) {
  auto it = json.find(key);
  if (it == json.end()) return false;
  if (!it->is_boolean()) {
    WrongKind(key, "true or false", assetName);
    return false;
  }
  out = it->get<bool>();
  return true;
}

bool Read(const nlohmann::json& json, const char* key, double& out, const std::string& assetName) {
  auto it = json.find(key);
  if (it == json.end()) return false;
  if (!it->is_number()) {
    WrongKind(key, "a number", assetName);
    return false;
  }
  out = it->get<double>();
  return true;
}

bool Read(const nlohmann::json& json, const char* key, float& out, const std::string& assetName) {
  // Starts from the current value and goes through the double reader, which does the kind check
  // and the warning; on failure `out` is left untouched.
  double d = out;
  if (!Read(json, key, d, assetName)) return false;
  out = static_cast<float>(d);
  return true;
}

bool Read(const nlohmann::json& json, const char* key, long long& out, const std::string& assetName) {
  auto it = json.find(key);
  if (it == json.end()) return false;
  // Stricter than the double reader: 3.0 is stored as a floating-point number in JSON and is
  // refused here, while 3 is accepted.
  if (!it->is_number_integer()) {
    WrongKind(key, "a whole number", assetName);
    return false;
  }
  out = it->get<long long>();
  return true;
}
} // namespace SettingsField

void OVModuleSettings::Read(const nlohmann::json& json, const std::string& assetName) {
  if (auto info = json.find("moduleInfo"); info != json.end() && info->is_object()) {
    SettingsField::Read(*info, "Id", moduleInfo.Id, assetName);
    SettingsField::Read(*info, "Name", moduleInfo.Name, assetName);
    SettingsField::Read(*info, "Version", moduleInfo.Version, assetName);
    SettingsField::Read(*info, "LogColor", moduleInfo.LogColor, assetName);
    SettingsField::Read(*info, "PackageUrl", moduleInfo.PackageUrl, assetName);
    SettingsField::Read(*info, "HasIssue", moduleInfo.HasIssue, assetName);
    SettingsField::Read(*info, "IsDeprecated", moduleInfo.IsDeprecated, assetName);
    SettingsField::Read(*info, "IsBeta", moduleInfo.IsBeta, assetName);
    // Entries are appended, so reading twice into the same object would list them twice. Items
    // that are not text are skipped without a warning.
    if (auto deps = info->find("Dependencies"); deps != info->end() && deps->is_array())
      for (const auto& d : *deps)
        if (d.is_string()) moduleInfo.Dependencies.push_back(d.get<std::string>());
  }
  // This top-level colour is parsed into LogColor, whereas the one inside moduleInfo stays plain
  // text. Bad text leaves the colour as it was.
  std::string color;
  if (SettingsField::Read(json, "LogColor", color, assetName)) {
    if (auto parsed = OVColor::Parse(color))
      LogColor = *parsed;
    else
      Engine::Log::Warn("OV", "settings '{}': LogColor '{}' is not #RRGGBB; keeping white", assetName, color);
  }
  SettingsField::Read(json, "logEnabled", logEnabled, assetName);
}

const nlohmann::json* LoadSettingsJson(const std::string& assetName) {
  // Each asset is read once per run; the lock keeps a lookup from another thread safe.
  static std::mutex mutex;
  // Entries are never erased and each owns its document, so the raw pointer returned below stays
  // valid after the lock is released.
  static std::map<std::string, std::shared_ptr<const nlohmann::json>> loaded;
  std::lock_guard lock(mutex);
  auto it = loaded.find(assetName);
  if (it == loaded.end()) {
    std::shared_ptr<const nlohmann::json> json = Engine::ResourceStore::Shared().Json("Orvane/" + assetName);
    if (json && !json->is_object()) {
      Engine::Log::Error("OV", "settings 'Orvane/{}' is not a JSON object", assetName);
      json = nullptr;
    }
    // A null result is stored too, so a missing or malformed asset is neither looked up nor
    // reported again.
    it = loaded.emplace(assetName, std::move(json)).first;
  }
  return it->second.get();
}

} // namespace Orvane
