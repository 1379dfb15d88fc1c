#pragma once
// File helpers every writer in the game goes through. WriteAtomically writes a temporary file beside the
// target, flushes it to disk (fsync) and renames it over the target, so a crash leaves the old file or the new
// one, never a torn one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Files {

bool WriteAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);
// The whole content of a regular file; nullopt for a missing file, one that cannot be read, or anything that is
// not a regular file (a pipe or a device is never opened for a blocking read).
std::optional<std::string> ReadAll(const std::string& path);

// A data file read with its size checked before a byte is read.
struct ReadResult {
  enum class Status { Ok, Missing, NotRegular, TooLarge, Failed };
  Status status = Status::Missing;
  std::string bytes;
  std::string error; // why, for a log line (empty for Ok and Missing)
  bool ok() const { return status == Status::Ok; }
};
ReadResult ReadRegular(const std::string& path, std::size_t maxBytes);

// Whether `path` may be opened as a data file without blocking: it is missing or a regular file. Anything
// else (a pipe, a folder, a device) is described in `error`.
bool IsRegularOrMissing(const std::string& path, std::string* error = nullptr);
// A free name beside `path` for a file the game cannot use, kept for a look later.
std::string AsideName(const std::string& path);
// Moves `path` to AsideName(path); the new name, or empty when it could not be moved.
std::string SetAside(const std::string& path);
bool Exists(const std::string& path);
// Renames `path` to `newPath` (keeping a bad file aside instead of deleting it).
bool Move(const std::string& path, const std::string& newPath);
bool EnsureDirectory(const std::string& path);

} // namespace Engine::Files
