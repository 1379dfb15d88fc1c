#include "engine/platform/JsonFile.h"

#include "engine/platform/Files.h"

#include <vector>

namespace Engine::JsonFile {
namespace {

// Counts what every container holds as the parser goes, keeping the first `maxEntries` of each, and stops
// building anything once the nesting passes `maxDepth` (the whole text is then refused).
template <typename Json> Parsed ParseWith(std::string_view text, Json& out, const Limits& limits) {
  Parsed result;
  if (text.size() > limits.maxBytes) {
    result.error =
        std::to_string(text.size()) + " bytes, more than the " + std::to_string(limits.maxBytes) + " allowed";
    return result;
  }
  struct Level {
    bool isArray = false;
    bool discarded = false; // inside something already left out: nothing in it counts
    std::size_t count = 0;
  };
  std::vector<Level> levels; // levels[d]: the container whose entries sit at depth d
  bool tooDeep = false;
  std::size_t dropped = 0;
  std::size_t droppedKeyDepth = 0; // the value after a key left out at this depth goes too (0: none)
  const std::size_t maxDepth = static_cast<std::size_t>(std::max(limits.maxDepth, 1));
  auto inside = [&](std::size_t depth) -> Level* {
    return depth >= 1 && depth < levels.size() ? &levels[depth] : nullptr;
  };
  // One more entry for the container at this depth; false when it already holds all it may.
  auto counts = [&](std::size_t depth) {
    Level* level = inside(depth);
    if (!level) return true;
    if (level->discarded) return false;
    if (++level->count <= limits.maxEntries) return true;
    ++dropped;
    return false;
  };
  using Event = nlohmann::detail::parse_event_t;
  auto callback = [&](int rawDepth, Event event, Json&) -> bool {
    if (tooDeep) return false;
    const auto depth = static_cast<std::size_t>(std::max(rawDepth, 0));
    switch (event) {
    case Event::object_start:
    case Event::array_start: {
      if (depth >= maxDepth) {
        tooDeep = true;
        return false;
      }
      bool keep = true;
      if (droppedKeyDepth != 0 && droppedKeyDepth == depth)
        keep = false; // the value of a key left out
      else if (Level* parent = inside(depth))
        keep = parent->isArray ? counts(depth) : !parent->discarded;
      droppedKeyDepth = 0;
      if (levels.size() < depth + 2) levels.resize(depth + 2);
      levels[depth + 1] = {event == Event::array_start, !keep, 0};
      return keep;
    }
    case Event::key: {
      const bool keep = counts(depth);
      droppedKeyDepth = keep ? 0 : depth;
      return keep;
    }
    case Event::value: {
      droppedKeyDepth = 0;
      Level* parent = inside(depth);
      if (parent && parent->isArray) return counts(depth);
      return !(parent && parent->discarded);
    }
    case Event::object_end:
    case Event::array_end:
      return true;
    }
    return true;
  };
  Json parsed = Json::parse(text.begin(), text.end(), callback, /*allow_exceptions=*/false);
  if (tooDeep) {
    result.error = "nested deeper than " + std::to_string(limits.maxDepth) + " levels";
    return result;
  }
  if (parsed.is_discarded()) {
    result.error = "not JSON";
    return result;
  }
  out = std::move(parsed);
  result.ok = true;
  result.dropped = dropped;
  return result;
}

template <typename Json> Read ReadWith(const std::string& path, Json& out, const Limits& limits) {
  Read read;
  Files::ReadResult file = Files::ReadRegular(path, limits.maxBytes);
  if (file.status == Files::ReadResult::Status::Missing) return read;
  if (!file.ok()) {
    read.status = Read::Status::Unusable;
    read.error = file.error;
    return read;
  }
  Parsed parsed = ParseWith(file.bytes, out, limits);
  if (!parsed.ok) {
    read.status = Read::Status::Unusable;
    read.error = "'" + path + "' is " + parsed.error;
    return read;
  }
  read.status = Read::Status::Ok;
  read.dropped = parsed.dropped;
  return read;
}

} // namespace

Parsed Parse(std::string_view text, nlohmann::json& out, const Limits& limits) { return ParseWith(text, out, limits); }
Parsed Parse(std::string_view text, nlohmann::ordered_json& out, const Limits& limits) {
  return ParseWith(text, out, limits);
}
Read ReadFile(const std::string& path, nlohmann::json& out, const Limits& limits) {
  return ReadWith(path, out, limits);
}
Read ReadFile(const std::string& path, nlohmann::ordered_json& out, const Limits& limits) {
  return ReadWith(path, out, limits);
}

} // namespace Engine::JsonFile
