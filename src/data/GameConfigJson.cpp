/*
 * Turns JSON into typed values for the tuning and catalogue loaders without throwing on malformed
 * text or mismatched types. The As... converters answer with nothing when a value does not fit,
 * and Fields uses them to overwrite a caller's field only on success, logging the key and the
 * refused value otherwise. Fields also remembers which keys were looked up, so a Finish call after
 * the last read can point out misspelt ones. Defaults therefore have to be in the fields before
 * reading begins.
 */
#include "data/GameConfigJson.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace Quillo::AssetJson {

std::optional<nlohmann::json> ParseObject(std::string_view text, const char* tag, const std::string& source) {
  // With exceptions off, a syntax error yields a discarded value, which must be tested before the
  // type.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    Engine::Log::Error(tag, "'{}' is not valid JSON; using the built-in defaults", source);
    return std::nullopt;
  }
  if (!root.is_object()) {
    Engine::Log::Error(tag, "'{}' holds {} instead of an object; using the built-in defaults", source,
                       root.type_name());
    return std::nullopt;
  }
  return root;
}

// The fallback text appears only when the file cannot be read; a parse failure is worded by
// ParseObject.
std::optional<nlohmann::json> ReadFileObject(const std::string& path, const char* tag, const char* fallback) {
  std::optional<std::string> text = Engine::Files::ReadAll(path);
  if (!text) {
    Engine::Log::Error(tag, "cannot read '{}'; using {}", path, fallback);
    return std::nullopt;
  }
  return ParseObject(*text, tag, path);
}

// Checks only that something was loaded. Whether the root is an object is left to the caller, as
// GameConfig::FromJson does.
std::shared_ptr<const nlohmann::json> ReadResource(Engine::ResourceStore& store, const std::string& path,
                                                   const char* tag, const char* fallback) {
  std::shared_ptr<const nlohmann::json> root = store.Json(path);
  if (!root) Engine::Log::Error(tag, "no usable '{}' in the assets; using {}", path, fallback);
  return root;
}

std::optional<float> AsFloat(const nlohmann::json& v) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  // The range is tested as a double, before narrowing: 1e39 is a valid double but too large for a
  // float. Whole numbers are accepted too, so 3 reads as 3.0.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

std::optional<int> AsInt(const nlohmann::json& v) {
  if (v.is_number_integer()) {
    // Signed and unsigned JSON integers both arrive here; compare in the widest type that holds either.
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      // A count such as 3000000000 is refused here instead of wrapping to a negative number.
      if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
      return static_cast<int>(u);
    }
    const auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
  }
  if (v.is_number_float()) {
    // "3.0" is still a whole number; "2.5" is not.
    const double d = v.get<double>();
    if (!std::isfinite(d) || d != std::trunc(d)) return std::nullopt;
    // A whole value can still be too big, such as 1e10, and casting it would be undefined. Both
    // int limits are exact in a double, so the comparison loses nothing.
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(d);
  }
  return std::nullopt;
}

// Strict on purpose of the type: 0, 1 and "true" are refused.
std::optional<bool> AsBool(const nlohmann::json& v) {
  if (!v.is_boolean()) return std::nullopt;
  return v.get<bool>();
}

std::optional<std::string> AsString(const nlohmann::json& v) {
  if (!v.is_string()) return std::nullopt;
  return v.get<std::string>();
}

// Takes "#" with six or eight hex digits, or three or four numbers from 0 to 1. One bad digit or
// component refuses the whole colour.
std::optional<Engine::Color> AsColor(const nlohmann::json& v) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    for (std::size_t i = 1; i < s.size(); ++i) {
      // The cast matters because isxdigit is undefined for negative values, which a plain char can
      // hold for non-ASCII bytes.
      if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
    }
    return Engine::Color::FromHex(s.c_str());
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    // Alpha starts at 1, so [1, 0.5, 0] is an opaque colour.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
      std::optional<float> f = AsFloat(v[i]);
      if (!f || *f < 0 || *f > 1) return std::nullopt;
      c[i] = *f;
    }
    return Engine::Color(c[0], c[1], c[2], c[3]);
  }
  return std::nullopt;
}

Fields::Fields(const nlohmann::json& object, const char* tag, std::string where)
    : m_object(object), m_tag(tag), m_where(std::move(where)) {}

// Unlike Find, this does not mark the key as used, so a key that is only tested still shows up in
// Finish.
bool Fields::Has(const char* key) const { return m_object.contains(key); }

const nlohmann::json* Fields::Find(const char* key) {
  auto it = m_object.find(key);
  if (it == m_object.end()) return nullptr;
  // Marked before anyone looks at the type, so a known key with a bad value gets its own warning
  // and is not also called unknown.
  m_used.insert(key);
  return &*it;
}

void Fields::WrongType(const char* key, const nlohmann::json& value, const char* expected) const {
  std::string shown = value.dump();
  // Long values are cut to 57 characters plus the dots, 60 in all, to keep a large array from
  // flooding the log.
  if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
  Engine::Log::Warn(m_tag, "{}.{} = {} is not {}; keeping the default", m_where, key, shown, expected);
}

// Only logs; the caller must itself leave the field unchanged.
void Fields::Reject(const char* key, const char* why) const {
  Engine::Log::Warn(m_tag, "{}.{}: {}; keeping the default", m_where, key, why);
}

// A missing key gives null silently, a value of another type gives null with a warning, so callers
// need just one test.
const nlohmann::json* Fields::Object(const char* key) {
  const nlohmann::json* v = Find(key);
  if (v && !v->is_object()) {
    WrongType(key, *v, "an object");
    return nullptr;
  }
  return v;
}

// A missing key keeps the field without a message. An explicit null is present but of the wrong
// type, so it is logged.
template <typename T, typename Convert>
void Fields::ReadWith(const char* key, T& field, Convert convert, const char* expected) {
  const nlohmann::json* v = Find(key);
  if (!v) return;
  if (auto value = convert(*v)) {
    field = std::move(*value);
  } else {
    WrongType(key, *v, expected);
  }
}

namespace {

// All or nothing: [1, "x", 3] is refused whole, since dropping one element would shift the index
// of those behind it. An empty array is valid and gives an empty vector, so length rules belong to
// the caller.
template <typename T, typename Convert>
std::optional<std::vector<T>> AsArray(const nlohmann::json& v, Convert convert) {
  if (!v.is_array()) return std::nullopt;
  std::vector<T> out;
  out.reserve(v.size());
  for (const nlohmann::json& element : v) {
    std::optional<T> value = convert(element);
    if (!value) return std::nullopt;
    out.push_back(std::move(*value));
  }
  return out;
}

} // namespace

void Fields::Read(const char* key, float& field) { ReadWith(key, field, AsFloat, "a number"); }
void Fields::Read(const char* key, int& field) { ReadWith(key, field, AsInt, "a 32-bit whole number"); }
void Fields::Read(const char* key, bool& field) { ReadWith(key, field, AsBool, "true or false"); }
void Fields::Read(const char* key, std::string& field) { ReadWith(key, field, AsString, "a string"); }
void Fields::Read(const char* key, Engine::Color& field) {
  ReadWith(key, field, AsColor, "a colour (\"#rrggbb\" or [r, g, b, a] from 0 to 1)");
}
// The element type is written out because it cannot be deduced from the arguments of AsArray.
void Fields::Read(const char* key, std::vector<float>& field) {
  ReadWith(
      key, field, [](const nlohmann::json& v) { return AsArray<float>(v, AsFloat); }, "an array of numbers");
}
void Fields::Read(const char* key, std::vector<int>& field) {
  ReadWith(
      key, field, [](const nlohmann::json& v) { return AsArray<int>(v, AsInt); }, "an array of whole numbers");
}
void Fields::Read(const char* key, std::vector<std::string>& field) {
  ReadWith(
      key, field, [](const nlohmann::json& v) { return AsArray<std::string>(v, AsString); }, "an array of strings");
}

// Covers this object's own keys only; a nested object needs its own Fields and its own call.
// Calling it before the last read would report keys that are still to be read.
void Fields::Finish() const {
  for (auto it = m_object.begin(); it != m_object.end(); ++it) {
    // Keys starting with "_" are notes for the designer.
    if (!it.key().empty() && it.key()[0] == '_') continue;
    if (!m_used.count(it.key())) Engine::Log::Warn(m_tag, "{}.{} is not a known field; ignored", m_where, it.key());
  }
}

} // namespace Quillo::AssetJson
