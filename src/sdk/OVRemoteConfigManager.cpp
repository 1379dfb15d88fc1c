/*
 * Holds one map from key to value and converts its entries on request. The map is seeded from the
 * settings' CustomDefaultValues, extended by defaults registered in code, and then updated in
 * place by MergeValue. Merging touches only keys already present, so a default must be registered
 * before its fetched value arrives. The typed getters look the key up, convert a copy, and on
 * failure log an error and return -1, false or empty text.
 */
#include "sdk/OVRemoteConfigManager.h"

#include "engine/core/Log.h"
#include "sdk/OVCore.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace Orvane {
namespace {

std::string WithoutSpaces(std::string text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out.push_back(c);
  return out;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // An empty pattern would match at every position and the loop would never end. Stepping by the
  // length of `to` keeps inserted text from being searched again.
  if (from.empty()) return text;
  for (std::size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
    text.replace(pos, from.size(), to);
  return text;
}

// Device separators to invariant ones in one pass, so that a culture whose group separator is "." (and
// decimal ",") does not see its decimal point turned into a group separator by a second replacement.
std::string ToInvariantSeparators(const std::string& text, const OVCulture& culture) {
  const std::string& dec = culture.decimalSeparator();
  const std::string& group = culture.groupSeparator();
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    // The decimal separator is tested first. With decimal "," and group ".", the text "1.234,5"
    // becomes "1,234.5".
    if (!dec.empty() && text.compare(i, dec.size(), dec) == 0) {
      out += '.';
      i += dec.size();
    } else if (!group.empty() && text.compare(i, group.size(), group) == 0) {
      out += ',';
      i += group.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

} // namespace

void OVRemoteConfigSettings::Read(const nlohmann::json& json, const std::string& assetName) {
  OVModuleSettings::Read(json, assetName);
  if (auto list = json.find("CustomDefaultValues"); list != json.end()) {
    if (!list->is_array()) {
      Engine::Log::Warn("OV", "settings '{}': CustomDefaultValues should be a list", assetName);
    } else {
      for (const auto& item : *list) {
        OVRemoteConfigValue v;
        // The checks stop at the first failure, and the entry is dropped as a whole; the entries
        // around it are still read.
        if (!item.is_object() || !SettingsField::Read(item, "name", v.name, assetName) ||
            !SettingsField::Read(item, "value", v.value, assetName)) {
          Engine::Log::Warn("OV", "settings '{}': a CustomDefaultValues entry needs a text name and value: {}",
                            assetName, item.dump());
          continue;
        }
        CustomDefaultValues.push_back(std::move(v));
      }
    }
  }
  SettingsField::Read(json, "RemoteConfigApi", RemoteConfigApi, assetName);
  SettingsField::Read(json, "RequestTimeoutSeconds", RequestTimeoutSeconds, assetName);
  SettingsField::Read(json, "MaxResponseBytes", MaxResponseBytes, assetName);
}

OVModule* OVRemoteConfigManager::FindParent() { return OVCore::Instance(); }

void OVRemoteConfigManager::EnsureDefaults() {
  if (m_defaultsLoaded) return;
  // Set before any logging, because the log gate reads "OVLogLevel" through PeekInt, which comes
  // back here; the nested call then returns at once instead of recursing. It also means missing
  // settings are not tried again.
  m_defaultsLoaded = true;
  const OVRemoteConfigSettings* settings = Settings();
  if (!settings) return;
  for (const OVRemoteConfigValue& v : settings->CustomDefaultValues) {
    if (v.name.empty()) {
      LogError("CustomDefaultValues has an entry without a name; it is ignored.");
      continue;
    }
    // emplace leaves an existing entry alone and reports false, which is how a repeated name is
    // noticed.
    if (!m_values.emplace(v.name, v.value).second)
      LogError("CustomDefaultValues lists \"" + v.name + "\" more than once; the first value is kept.");
  }
}

const std::map<std::string, OVRemoteValue>& OVRemoteConfigManager::ValuesDictionary() {
  EnsureDefaults();
  return m_values;
}

void OVRemoteConfigManager::AddDefaultValue(const std::string& key, const OVRemoteValue& value) {
  // Seeding first gives the settings asset precedence: a key listed there is already present, so
  // the value passed in is refused.
  EnsureDefaults();
  if (key.empty()) {
    LogWarning("ValuesDictionary or key is null");
    return;
  }
  if (m_values.count(key)) {
    LogWarning("Default value already added to the dictionary: " + key);
    return;
  }
  m_values.emplace(key, value);
}

void OVRemoteConfigManager::OverrideDefaultValue(const std::string& key, const OVRemoteValue& value) {
  EnsureDefaults();
  if (key.empty()) {
    LogWarning("ValuesDictionary or key is null");
    return;
  }
  auto it = m_values.find(key);
  if (it == m_values.end()) {
    LogWarning("Can't override default because it doesn't exists in the dictionary.");
    return;
  }
  // Replaces whatever is in force, including a fetched value that was merged earlier.
  it->second = value;
}

bool OVRemoteConfigManager::HasKey(const std::string& key) {
  EnsureDefaults();
  return m_values.count(key) != 0;
}

std::optional<OVRemoteValue> OVRemoteConfigManager::GetValueByKey(const std::string& key) {
  EnsureDefaults();
  if (key.empty()) return std::nullopt;
  auto it = m_values.find(key);
  if (it == m_values.end()) return std::nullopt;
  // Hands out a copy, so a later merge does not change a value the caller already holds.
  return it->second;
}

std::optional<OVRemoteValue> OVRemoteConfigManager::Lookup(const std::string& key, const char* getter) {
  std::optional<OVRemoteValue> v = GetValueByKey(key);
  // `getter` only labels the message, so the log shows which call asked for the unknown key.
  if (!v) LogError(std::string(getter) + ": the key \"" + key + "\" is not registered in ValuesDictionary.");
  return v;
}

int OVRemoteConfigManager::PeekInt(const std::string& key, int fallback) {
  std::optional<OVRemoteValue> v = GetValueByKey(key);
  if (!v) return fallback;
  std::string ignored;
  // The conversion error is dropped on purpose: the log gate depends on this method, so logging
  // from here would lead back into it.
  return ToInt32(*v, ignored).value_or(fallback);
}

std::int32_t OVRemoteConfigManager::GetIntValue(const std::string& key) {
  std::optional<OVRemoteValue> v = Lookup(key, "GetIntValue");
  if (!v) return -1;
  std::string error;
  if (auto i = ToInt32(*v, error)) return *i;
  LogError("GetIntValue(\"" + key + "\"): " + error);
  return -1;
}

double OVRemoteConfigManager::GetDoubleValue(const std::string& key) {
  std::optional<OVRemoteValue> v = Lookup(key, "GetDoubleValue");
  if (!v) return -1;
  std::string text = WithoutSpaces(TextOf(*v, OVCulture::Current()));
  // A comma counts as the decimal point only when the text has no dot: "1 234,5" becomes "1234.5",
  // and "1,234" becomes "1.234". Text with a dot keeps its commas for the parser.
  if (text.find('.') == std::string::npos) text = ReplaceAll(text, ",", ".");
  if (auto d = ParseInvariantNumber(text)) return *d;
  LogError("GetDoubleValue(\"" + key + "\"): Input string '" + text + "' was not in a correct format.");
  return -1.0;
}

float OVRemoteConfigManager::GetFloat(const std::string& key) {
  std::optional<OVRemoteValue> v = Lookup(key, "GetFloat");
  if (!v) return -1;
  std::string text = ToInvariantSeparators(TextOf(*v, OVCulture::Current()), OVCulture::Current());
  std::optional<double> d = ParseInvariantNumber(text);
  // The range is checked before narrowing, so 1e39, which a double can hold and a float cannot, is
  // reported as an error. NaN fails the comparison too and ends the same way.
  if (d && std::fabs(*d) <= static_cast<double>(std::numeric_limits<float>::max())) return static_cast<float>(*d);
  LogError("GetFloat(\"" + key + "\"): Input string '" + text + "' was not in a correct format.");
  return -1;
}

bool OVRemoteConfigManager::GetBooleanValue(const std::string& key) {
  std::optional<OVRemoteValue> v = Lookup(key, "GetBooleanValue");
  if (!v) return false;
  std::string error;
  if (auto b = ToBoolean(*v, error)) return *b;
  // A second chance after ToBoolean refuses. These texts are matched exactly, so "1" is true but "
  // 1" is not; the error from the first attempt is kept for the log.
  std::string text = TextOf(*v, OVCulture::Current());
  if (text == "0" || text == "false") return false;
  if (text == "1" || text == "true") return true;
  LogError("GetBooleanValue(\"" + key + "\"): " + error);
  return false;
}

std::string OVRemoteConfigManager::GetStringValue(const std::string& key) {
  std::optional<OVRemoteValue> v = Lookup(key, "GetStringValue");
  if (!v) return {};
  return TextOf(*v, OVCulture::Current());
}

bool OVRemoteConfigManager::MergeValue(const std::string& key, const nlohmann::ordered_json& value) {
  EnsureDefaults();
  auto it = m_values.find(key);
  // Unregistered keys are not stored; the false result tells the caller that the value was
  // dropped.
  if (it == m_values.end()) return false;
  // The stored type follows the incoming JSON, not the default. Whole numbers become doubles as
  // well, exact up to 2^53, and text, null, lists and objects go through JsonText.
  if (value.is_number())
    it->second = value.get<double>();
  else if (value.is_boolean())
    it->second = value.get<bool>();
  else
    it->second = JsonText(value);
  // Logged after the store, so when the key is "OVLogLevel" the new level already decides whether
  // this line appears.
  Log(key + " = " + TextOf(it->second, OVCulture::Current()));
  return true;
}

} // namespace Orvane
