#pragma once
// Persistent key-value preferences (int, float, string) kept in one file in the data folder. Writes are held
// in memory until Save(), which replaces the file atomically. A file that cannot be parsed is kept aside under
// a new name and the game starts with defaults.
#include <map>
#include <string>
#include <variant>

namespace Engine {

class Preferences final {
public:
  // `filePath` empty: memory only (tests, tools).
  explicit Preferences(std::string filePath = {});

  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes the file if anything changed; false (and logged) when the write failed.
  bool Save();

  const std::string& filePath() const { return m_path; }

  // The application's preferences (set up by the application at start; a memory-only store before that).
  static Preferences& Shared();
  static void SetShared(Preferences* prefs);

private:
  using Value = std::variant<int, float, std::string>;
  void Load();
  std::string m_path;
  std::map<std::string, Value> m_values;
  bool m_dirty = false;
};

} // namespace Engine
