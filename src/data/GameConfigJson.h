#pragma once
// Reading the authored tuning and catalogue JSON field by field. A designer's slip (a misspelt key, a string
// where a number belongs, a value out of range) must never stop the game: the reader leaves that one field at
// its built-in default and logs where the slip is, so the rest of the file still counts.
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ResourceStore;
}

namespace Quillo::AssetJson {

// Parses a whole asset file; nullopt (logged under `tag`) when the text is not JSON or not an object.
std::optional<nlohmann::json> ParseObject(std::string_view text, const char* tag, const std::string& source);

// Where the configuration and the catalogue come from, written once. `fallback` names what the caller uses
// instead ("the built-in tuning") in the log line of a failure.
// A JSON object from a file; nullopt (logged) when the file cannot be read or is not a JSON object.
std::optional<nlohmann::json> ReadFileObject(const std::string& path, const char* tag, const char* fallback);
// A JSON resource from the store's asset folders; null (logged; the store logs why) when there is none usable.
std::shared_ptr<const nlohmann::json> ReadResource(Engine::ResourceStore& store, const std::string& path,
                                                   const char* tag, const char* fallback);

// Scalars. Each returns nullopt when the value has another type or does not fit.
std::optional<float> AsFloat(const nlohmann::json& v);
std::optional<int> AsInt(const nlohmann::json& v);
std::optional<bool> AsBool(const nlohmann::json& v);
std::optional<std::string> AsString(const nlohmann::json& v);
// "#rrggbb", "#rrggbbaa" or [r, g, b] / [r, g, b, a] with components from 0 to 1.
std::optional<Engine::Color> AsColor(const nlohmann::json& v);

// The members of one JSON object, read into fields that already hold their defaults. Every read that finds
// the key with a value of the wrong type logs it and leaves the field alone; Finish() warns about keys nothing
// asked for (usually a misspelling).
class Fields final {
public:
  Fields(const nlohmann::json& object, const char* tag, std::string where);

  bool Has(const char* key) const;
  // The value under `key` as it is, for fields with their own rules (nullptr when absent).
  const nlohmann::json* Raw(const char* key) { return Find(key); }
  // Object members must be objects; nullptr (and a log) when the key is present with another type.
  const nlohmann::json* Object(const char* key);

  void Read(const char* key, float& field);
  void Read(const char* key, int& field);
  void Read(const char* key, bool& field);
  void Read(const char* key, std::string& field);
  void Read(const char* key, Engine::Color& field);
  void Read(const char* key, std::vector<float>& field);
  void Read(const char* key, std::vector<int>& field);
  void Read(const char* key, std::vector<std::string>& field);

  // An array whose every element is an object read by `readOne(Fields&, T&)` into a default T. An element
  // that is not an object makes the whole array of the wrong type.
  template <typename T, typename ReadOne> void ReadRecords(const char* key, std::vector<T>& field, ReadOne readOne);
  // One nested record, read into the field in place.
  template <typename T, typename ReadOne> void ReadRecord(const char* key, T& field, ReadOne readOne);

  // Logs a value that has the right type but breaks a rule of the game (`why`), for the caller that then
  // keeps the default.
  void Reject(const char* key, const char* why) const;
  void Finish() const;

  const char* tag() const { return m_tag; }
  const std::string& where() const { return m_where; }

private:
  const nlohmann::json* Find(const char* key);
  template <typename T, typename Convert>
  void ReadWith(const char* key, T& field, Convert convert, const char* expected);
  void WrongType(const char* key, const nlohmann::json& value, const char* expected) const;

  const nlohmann::json& m_object;
  const char* m_tag;
  std::string m_where;
  std::set<std::string> m_used;
};

template <typename T, typename ReadOne>
void Fields::ReadRecords(const char* key, std::vector<T>& field, ReadOne readOne) {
  const nlohmann::json* v = Find(key);
  if (!v) return;
  if (!v->is_array()) return WrongType(key, *v, "an array of objects");
  std::vector<T> records;
  records.reserve(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    const nlohmann::json& element = (*v)[i];
    if (!element.is_object()) return WrongType(key, *v, "an array of objects");
    T record{};
    Fields inner(element, m_tag, m_where + "." + key + "[" + std::to_string(i) + "]");
    readOne(inner, record);
    inner.Finish();
    records.push_back(std::move(record));
  }
  field = std::move(records);
}

template <typename T, typename ReadOne> void Fields::ReadRecord(const char* key, T& field, ReadOne readOne) {
  const nlohmann::json* v = Find(key);
  if (!v) return;
  if (!v->is_object()) return WrongType(key, *v, "an object");
  Fields inner(*v, m_tag, m_where + "." + key);
  readOne(inner, field);
  inner.Finish();
}

} // namespace Quillo::AssetJson
