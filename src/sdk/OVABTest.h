#pragma once
// The A/B test the player belongs to, as the publisher's service described it (every member kept as text).
#include <nlohmann/json.hpp>

#include <string>

namespace Orvane {

struct OVABTest {
  std::string Id, Name, StartTs, EndTs, MaturationTime, Cohort, AppId, Type, Platform, Build, Status, Quality,
      LastUpdateUserId, UpdateTime;

  // From a cached or received A/B-test entry; a missing member gives an empty text.
  static OVABTest FromJson(const nlohmann::ordered_json& entry);
};

// A JSON member as plain text: strings as they are, null or missing as "", anything else as compact JSON.
std::string JsonText(const nlohmann::ordered_json& value);
std::string MemberText(const nlohmann::ordered_json& entry, const char* key);

} // namespace Orvane
