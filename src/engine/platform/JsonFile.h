#pragma once
// The one way the game reads JSON that comes from outside: files of the data folder and answers from the
// network. The size is checked before a byte is read (the file's size, not after reading it whole), nesting
// deeper than a limit is refused before anything is built (the parser keeps no deep stack, the recursive
// printers and copies later would), and an object or list holding more entries than a limit keeps the first
// ones only, so one huge answer cannot stall a frame. A file over a limit is as unreadable as a broken one.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine::JsonFile {

struct Limits {
  std::size_t maxBytes = 1024 * 1024;
  int maxDepth = 64;
  // Members of one object or elements of one list; those past it are dropped (and counted).
  std::size_t maxEntries = 4096;
};

struct Parsed {
  bool ok = false;
  std::string error;       // why not, for a log line
  std::size_t dropped = 0; // entries left out past Limits::maxEntries
};

Parsed Parse(std::string_view text, nlohmann::json& out, const Limits& limits = {});
Parsed Parse(std::string_view text, nlohmann::ordered_json& out, const Limits& limits = {});

struct Read {
  enum class Status { Ok, Missing, Unusable };
  Status status = Status::Missing;
  std::string error;       // for Unusable: why (not a regular file, too large, not JSON, too deep)
  std::size_t dropped = 0; // as Parsed::dropped
  bool ok() const { return status == Status::Ok; }
};

// Reads and parses `path`. A missing file leaves `out` alone; an unusable one (anything but a missing file that
// did not parse within the limits) is reported, and the caller sets it aside and keeps its defaults.
Read ReadFile(const std::string& path, nlohmann::json& out, const Limits& limits = {});
Read ReadFile(const std::string& path, nlohmann::ordered_json& out, const Limits& limits = {});

} // namespace Engine::JsonFile
