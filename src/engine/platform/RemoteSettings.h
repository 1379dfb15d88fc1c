#pragma once
// The platform's own remote settings (switches a live game can change without an update). There is no such
// service here: values come from "remoteSettings.json" in the data folder, when present, and default otherwise.
#include "engine/core/Event.h"

#include <memory>
#include <string>

namespace Engine {

class RemoteSettings final {
public:
  static RemoteSettings& Shared();

  // Reads the file again and raises onUpdated (as a fetch from the service would).
  void Refresh();
  // Loads from an explicit file (tests); later Refresh calls read that file again.
  void LoadFile(const std::string& path);
  // Forgets every value and goes back to the data folder's file (tests).
  void Reset();

  bool HasKey(const std::string& key) const;
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0) const;
  bool GetBool(const std::string& key, bool defaultValue = false) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
  // Sets one value from its JSON text ("48", "true", "\"text\""); text that is not JSON is kept as a string.
  void Set(const std::string& key, const std::string& jsonValue); // tests

  Event<> onUpdated;

  ~RemoteSettings();
  RemoteSettings(const RemoteSettings&) = delete;
  RemoteSettings& operator=(const RemoteSettings&) = delete;

private:
  RemoteSettings();
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

} // namespace Engine
