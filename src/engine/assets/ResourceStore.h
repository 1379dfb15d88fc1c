#pragma once
// Content the game reads by a path without extension: "Orvane/OVCoreSettings" is
// <assets>/resources/Orvane/OVCoreSettings.json, "config/GameConfig" is <assets>/config/GameConfig.json.
// <assets> is the build's asset folder, then the source tree's (the build folder holds what the tools make,
// the source folder what is committed). Missing or broken content is logged once and answered with nothing,
// never an exception, so callers fall back to their defaults.
//
// JSON is built in. Other kinds (textures, fonts, sounds) plug in with RegisterLoader<T>: the loader gets the
// resolved file and returns the object or nullptr; the store resolves, caches and logs.
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace Engine {

class ResourceStore final {
public:
  // `roots` empty: the build's asset folder, then the source tree's.
  explicit ResourceStore(std::vector<std::string> roots = {});

  static ResourceStore& Shared();
  static std::vector<std::string> DefaultRoots();

  // Replaces the folders searched (in order) and forgets everything cached.
  void SetRoots(std::vector<std::string> roots);
  const std::vector<std::string>& roots() const { return m_roots; }

  // The file for a resource path: "resources/<path><ext>" then "<path><ext>" in each root in turn.
  // Paths that are absolute or climb out with ".." are refused (content names files, it does not roam).
  std::optional<std::string> Resolve(const std::string& path, const std::string& extension) const;
  // A file named exactly ("planets/planet0.json", "localization/terms.csv"), first root that has it.
  std::optional<std::string> ResolveFile(const std::string& relativePath) const;
  // The whole text of a file found with ResolveFile; nullopt (logged) when missing.
  std::optional<std::string> ReadText(const std::string& relativePath) const;

  // Parsed JSON of a resource path, shared and cached; nullptr (logged once) when missing or malformed.
  std::shared_ptr<const nlohmann::json> Json(const std::string& path);
  // A copy of the JSON, or nullopt.
  std::optional<nlohmann::json> LoadJson(const std::string& path);
  // The JSON converted with nlohmann's from_json for T; nullopt (logged) when missing, malformed or of the
  // wrong shape.
  template <typename T> std::optional<T> ReadJson(const std::string& path);

  template <typename T> using Loader = std::function<std::shared_ptr<T>(const std::string& file)>;
  // Teaches the store a kind of resource: its file extensions (tried in order, with the dot) and its loader.
  template <typename T> void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader);
  // The resource of type T at `path`, cached by type and path; nullptr (logged once) when it cannot be had.
  template <typename T> std::shared_ptr<T> Load(const std::string& path);

  // Forgets loaded and failed resources (loaders stay), so the next Load reads the disk again.
  void ClearCache() { m_cache.clear(); }

private:
  struct AnyLoader {
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<void>(const std::string&)> load;
  };
  using Key = std::pair<std::type_index, std::string>;

  std::shared_ptr<void> LoadErased(std::type_index type, const char* typeName, const std::string& path);
  static bool SafeRelative(const std::string& path);
  static void ReportShapeError(const std::string& path, const char* what);

  std::vector<std::string> m_roots;
  std::map<std::type_index, AnyLoader> m_loaders;
  std::map<Key, std::shared_ptr<void>> m_cache; // a null entry remembers a failure
};

template <typename T> void ResourceStore::RegisterLoader(std::vector<std::string> extensions, Loader<T> loader) {
  m_loaders[std::type_index(typeid(T))] =
      AnyLoader{std::move(extensions), [loader = std::move(loader)](const std::string& file) -> std::shared_ptr<void> {
                  return loader(file);
                }};
  // Drop whatever an earlier loader of this type produced.
  for (auto it = m_cache.begin(); it != m_cache.end();) {
    if (it->first.first == std::type_index(typeid(T)))
      it = m_cache.erase(it);
    else
      ++it;
  }
}

template <typename T> std::shared_ptr<T> ResourceStore::Load(const std::string& path) {
  return std::static_pointer_cast<T>(LoadErased(std::type_index(typeid(T)), typeid(T).name(), path));
}

template <typename T> std::optional<T> ResourceStore::ReadJson(const std::string& path) {
  std::shared_ptr<const nlohmann::json> json = Json(path);
  if (!json) return std::nullopt;
  try {
    return json->get<T>();
  } catch (const nlohmann::json::exception& e) {
    ReportShapeError(path, e.what());
    return std::nullopt;
  }
}

} // namespace Engine
