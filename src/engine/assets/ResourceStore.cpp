/*
 * Finds content files under an ordered list of root folders, loads them with a loader chosen by
 * type, and caches the outcome. Typed loads, JSON included, pass through LoadErased, which checks
 * the cache, picks the loader, resolves the file and stores the result, null or not. ResolveFile
 * and ReadText take exact file names and bypass loaders and cache.
 */
#include "engine/assets/ResourceStore.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <exception>

namespace Engine {
namespace {

// An empty root stays empty and so means the working directory; adding a slash would turn it into
// the filesystem root.
std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items)
    out += (out.empty() ? "" : ", ") + item;
  return out;
}

} // namespace

ResourceStore::ResourceStore(std::vector<std::string> roots) {
  SetRoots(std::move(roots));
  RegisterLoader<nlohmann::json>({".json"}, [](const std::string& file) -> std::shared_ptr<nlohmann::json> {
    std::optional<std::string> text = Files::ReadAll(file);
    if (!text) {
      Log::Error("resources", "cannot read '{}'", file);
      return nullptr;
    }
    try {
      return std::make_shared<nlohmann::json>(nlohmann::json::parse(*text));
    } catch (const nlohmann::json::exception& e) {
      Log::Error("resources", "'{}' is not valid JSON: {}", file, e.what());
      return nullptr;
    }
  });
}

ResourceStore& ResourceStore::Shared() {
  static ResourceStore store;
  return store;
}

std::vector<std::string> ResourceStore::DefaultRoots() { return {QUILLO_BUILD_ASSETS, QUILLO_SOURCE_ASSETS}; }

// The cache must go with the old roots, because the same path may now resolve to another file.
// Loaders are kept.
void ResourceStore::SetRoots(std::vector<std::string> roots) {
  if (roots.empty()) roots = DefaultRoots();
  m_roots.clear();
  for (std::string& r : roots)
    m_roots.push_back(WithSlash(std::move(r)));
  m_cache.clear();
}

// Compares whole segments with "..", so "a/../b" is refused when start is 2 and end is 4, while
// "a..b/c" passes. The last segment ends at path.size(), which moves start past the end and stops
// the loop.
bool ResourceStore::SafeRelative(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::string> ResourceStore::ResolveFile(const std::string& relativePath) const {
  if (!SafeRelative(relativePath)) {
    Log::Error("resources", "refusing the resource path '{}'", relativePath);
    return std::nullopt;
  }
  for (const std::string& root : m_roots) {
    std::string candidate = root + relativePath;
    if (Files::Exists(candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> ResourceStore::Resolve(const std::string& path, const std::string& extension) const {
  if (!SafeRelative(path)) {
    Log::Error("resources", "refusing the resource path '{}'", path);
    return std::nullopt;
  }
  for (const std::string& root : m_roots) {
    // Both places in one root are tried before the next root, so a plain file in the first root
    // wins over one under "resources/" in the second.
    for (const std::string& candidate : {root + "resources/" + path + extension, root + path + extension})
      if (Files::Exists(candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> ResourceStore::ReadText(const std::string& relativePath) const {
  std::optional<std::string> file = ResolveFile(relativePath);
  if (!file) {
    Log::Error("resources", "no file '{}' in {}", relativePath, Joined(m_roots));
    return std::nullopt;
  }
  return Files::ReadAll(*file);
}

std::shared_ptr<const nlohmann::json> ResourceStore::Json(const std::string& path) {
  return Load<nlohmann::json>(path);
}

std::optional<nlohmann::json> ResourceStore::LoadJson(const std::string& path) {
  std::shared_ptr<const nlohmann::json> json = Json(path);
  if (!json) return std::nullopt;
  // The caller gets its own copy and can change it without touching the cached object that others
  // share.
  return *json;
}

void ResourceStore::ReportShapeError(const std::string& path, const char* what) {
  Log::Error("resources", "'{}' does not have the expected shape: {}", path, what);
}

// The type is part of the key, so one path can be cached as several types, and Load can cast the
// void pointer back to the type its loader made.
std::shared_ptr<void> ResourceStore::LoadErased(std::type_index type, const char* typeName, const std::string& path) {
  Key key{type, path};
  if (auto it = m_cache.find(key); it != m_cache.end()) return it->second;

  std::shared_ptr<void> result;
  auto loader = m_loaders.find(type);
  if (loader == m_loaders.end()) {
    // This failure is cached as well, but RegisterLoader erases the entries of its type, so a path
    // asked for too early can load after registration.
    Log::Error("resources", "no loader for resources of type {} (asked for '{}')", typeName, path);
  } else {
    std::optional<std::string> file;
    // Extensions are the outer loop: the first one is sought in all roots before the second is
    // tried.
    for (const std::string& ext : loader->second.extensions)
      if ((file = Resolve(path, ext))) break;
    if (!file) {
      Log::Error("resources", "no resource '{}' ({}) in {}", path, Joined(loader->second.extensions), Joined(m_roots));
    } else {
      try {
        result = loader->second.load(*file);
        if (!result) Log::Error("resources", "could not load '{}' from '{}'", path, *file);
      } catch (const std::exception& e) {
        Log::Error("resources", "loading '{}' from '{}' failed: {}", path, *file, e.what());
        result = nullptr;
      }
    }
  }
  m_cache[key] = result; // a failure is remembered too, so it is logged once
  return result;
}

} // namespace Engine
