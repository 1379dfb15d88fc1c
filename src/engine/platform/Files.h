#pragma once
// File helpers every writer in the game goes through. WriteAtomically writes a temporary file beside the
// target, flushes it to disk (fsync) and renames it over the target, so a crash leaves the old file or the new
// one, never a torn one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Files {

bool WriteAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);
std::optional<std::string> ReadAll(const std::string& path);
bool Exists(const std::string& path);
// Renames `path` to `newPath` (keeping a bad file aside instead of deleting it).
bool Move(const std::string& path, const std::string& newPath);
bool EnsureDirectory(const std::string& path);

} // namespace Engine::Files
