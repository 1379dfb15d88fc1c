#pragma once
// What every SDK module reads from its settings asset: who it is (for start-up reports), how its log lines
// look and whether it may log at all. Module types extend it with their own fields.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orvane {

struct OVColor {
  std::uint8_t r = 255, g = 255, b = 255;
  // "#RRGGBB" (also without "#"); nullopt for anything else.
  static std::optional<OVColor> Parse(const std::string& text);
  std::string Hex() const; // "RRGGBB", uppercase
};

struct OVModuleInfo {
  std::string Id;
  std::string Name;
  std::string Version;
  std::string LogColor;
  std::string PackageUrl;
  bool HasIssue = false;
  bool IsDeprecated = false;
  bool IsBeta = false;
  std::vector<std::string> Dependencies;
};

struct OVModuleSettings {
  virtual ~OVModuleSettings() = default;
  OVModuleInfo moduleInfo;
  OVColor LogColor;
  bool logEnabled = true;

  // Fills the fields from the asset; a field that is missing or of the wrong kind keeps its default (the
  // latter with a warning naming `assetName`).
  virtual void Read(const nlohmann::json& json, const std::string& assetName);
};

// Readers for settings fields: true when the field was present and of the right kind.
namespace SettingsField {
bool Read(const nlohmann::json& json, const char* key, std::string& out, const std::string& assetName);
bool Read(const nlohmann::json& json, const char* key, bool& out, const std::string& assetName);
bool Read(const nlohmann::json& json, const char* key, double& out, const std::string& assetName);
bool Read(const nlohmann::json& json, const char* key, float& out, const std::string& assetName);
bool Read(const nlohmann::json& json, const char* key, long long& out, const std::string& assetName);
} // namespace SettingsField

// Loads "Orvane/" + assetName through the game's resources; nullptr when the asset is missing or is not a
// JSON object (logged by the resource store or here).
const nlohmann::json* LoadSettingsJson(const std::string& assetName);

} // namespace Orvane
