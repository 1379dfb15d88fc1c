/*
 * Flattens one A/B-test JSON object into a record of texts. FromJson looks up its keys through
 * MemberText, which hands each value found to JsonText, so an absent member and a null one end up
 * the same.
 */
#include "sdk/OVABTest.h"

namespace Orvane {

std::string JsonText(const nlohmann::ordered_json& value) {
  // Strings are taken before dump(), which would wrap them in quotes: "abc" gives abc, while the
  // number 12 gives 12.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return {};
  return value.dump();
}

std::string MemberText(const nlohmann::ordered_json& entry, const char* key) {
  if (!entry.is_object()) return {};
  auto it = entry.find(key);
  return it == entry.end() ? std::string() : JsonText(*it);
}

OVABTest OVABTest::FromJson(const nlohmann::ordered_json& e) {
  OVABTest t;
  t.Id = MemberText(e, "id");
  t.Name = MemberText(e, "name");
  t.StartTs = MemberText(e, "startTs");
  t.EndTs = MemberText(e, "endTs");
  t.MaturationTime = MemberText(e, "maturationTime");
  t.Cohort = MemberText(e, "cohort");
  t.AppId = MemberText(e, "app_id");
  t.Type = MemberText(e, "type");
  t.Platform = MemberText(e, "os");
  t.Build = MemberText(e, "build");
  t.Status = MemberText(e, "status");
  t.Quality = MemberText(e, "quality");
  t.LastUpdateUserId = MemberText(e, "lastUpdateUserId");
  t.UpdateTime = MemberText(e, "updateTime");
  return t;
}

} // namespace Orvane
