/*
 * Turns design, progression and ad events into JSON fields and appends them to the shared journal,
 * tagged with the module's EventName() and the kind of event. Each sender first checks Records(),
 * so an inert or disabled module drops its events. The journal's size limit is looked up again for
 * each append.
 */
#include "sdk/OVJournalAnalyticsService.h"

#include "sdk/OVAnalyticsJournal.h"
#include "sdk/OVAnalyticsManager.h"

namespace Orvane {
namespace {

// Visiting the variant keeps the type of the held value, so a number is not written as text.
nlohmann::ordered_json ToJson(const OVFieldValue& value) {
  return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

std::int64_t JournalLimit() {
  const OVAnalyticsSettings* settings = OVAnalyticsManager::Settings();
  // Without a settings asset, the default of a fresh OVAnalyticsSettings applies.
  return settings ? settings->JournalMaxBytes : OVAnalyticsSettings{}.JournalMaxBytes;
}

} // namespace

OVModule* OVJournalAnalyticsService::FindParent() { return OVAnalyticsManager::Instance(); }

void OVJournalAnalyticsService::SendDesignEvent(const OVDesignEvent& event) {
  if (!Records()) return;
  nlohmann::ordered_json fields;
  fields["eventId"] = event.eventId;
  fields["value"] = event.value;
  if (event.hasCustomFields) {
    // Starts as an object because a default JSON value is null; an empty set of custom fields is
    // then written as {}.
    nlohmann::ordered_json custom = nlohmann::ordered_json::object();
    for (const auto& [name, value] : event.customFields)
      custom[name] = ToJson(value);
    fields["customFields"] = custom;
  }
  OVAnalyticsJournal::Append(EventName(), "design", fields, JournalLimit());
}

void OVJournalAnalyticsService::SendProgressionEvent(const OVProgressionEvent& event) {
  if (!Records()) return;
  nlohmann::ordered_json fields;
  fields["status"] = ToString(event.status);
  fields["progression01"] = event.progression01;
  // Unused deeper levels are left out, not written as empty strings.
  if (!event.progression02.empty()) fields["progression02"] = event.progression02;
  if (!event.progression03.empty()) fields["progression03"] = event.progression03;
  fields["score"] = event.score;
  OVAnalyticsJournal::Append(EventName(), "progression", fields, JournalLimit());
}

void OVJournalAnalyticsService::SendAdEvent(const OVAdEvent& event) {
  if (!Records()) return;
  nlohmann::ordered_json fields;
  fields["adAction"] = ToString(event.action);
  fields["adType"] = ToString(event.type);
  fields["adSdkName"] = event.sdkName;
  fields["adPlacement"] = event.placement;
  OVAnalyticsJournal::Append(EventName(), "ad", fields, JournalLimit());
}

} // namespace Orvane
