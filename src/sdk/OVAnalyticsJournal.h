#pragma once
// The local record of analytics events: "analytics.jsonl" in the data folder, one JSON object a line
// ({"time", "module", "kind", "fields"}). Lines are appended whole; once the file would pass its size limit it
// is renamed to "analytics.1.jsonl" (replacing the previous one) and a new file starts.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace Orvane {

class OVAnalyticsJournal final {
public:
  static constexpr const char* FileName = "analytics.jsonl";
  static constexpr const char* PreviousFileName = "analytics.1.jsonl";

  // `fields` keeps its member order in the line.
  static void Append(const std::string& module, const std::string& kind, const nlohmann::ordered_json& fields,
                     std::int64_t maxBytes);
};

} // namespace Orvane
