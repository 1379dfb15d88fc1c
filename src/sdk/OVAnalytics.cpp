/*
 * Gives game code static calls for reporting events without holding the manager. Each call packs
 * its arguments into the matching event struct and passes it straight to the current
 * OVAnalyticsManager. While no manager exists the event is dropped silently: nothing is queued for
 * later. The ToString functions supply the words for the enum values, and CreateEventId builds the
 * ids that design events take.
 */
#include "sdk/OVAnalytics.h"

#include "sdk/OVAnalyticsManager.h"

namespace Orvane {

// As in the two functions below, a value without its own case comes out as "Undefined", so a new
// enumerator needs a case here to get its name.
const char* ToString(OVProgressionStatus status) {
  switch (status) {
  case OVProgressionStatus::Start:
    return "Start";
  case OVProgressionStatus::Complete:
    return "Complete";
  case OVProgressionStatus::Fail:
    return "Fail";
  default:
    return "Undefined";
  }
}

const char* ToString(OVAdAction action) {
  switch (action) {
  case OVAdAction::Clicked:
    return "Clicked";
  case OVAdAction::Show:
    return "Show";
  case OVAdAction::FailedShow:
    return "FailedShow";
  case OVAdAction::RewardReceived:
    return "RewardReceived";
  case OVAdAction::Request:
    return "Request";
  case OVAdAction::Loaded:
    return "Loaded";
  default:
    return "Undefined";
  }
}

const char* ToString(OVAdType type) {
  switch (type) {
  case OVAdType::Video:
    return "Video";
  case OVAdType::RewardedVideo:
    return "RewardedVideo";
  case OVAdType::Playable:
    return "Playable";
  case OVAdType::Interstitial:
    return "Interstitial";
  case OVAdType::OfferWall:
    return "OfferWall";
  case OVAdType::Banner:
    return "Banner";
  default:
    return "Undefined";
  }
}

void OVAnalytics::NewDesignEvent(const std::string& eventId, double eventValue) {
  // The false flag tells a service that no fields were given, which differs from the overload
  // below, where the flag is true even for an empty list.
  if (auto* m = OVAnalyticsManager::Instance()) m->SendDesignEvent({eventId, eventValue, false, {}});
}

void OVAnalytics::NewDesignEvent(const std::string& eventId, const OVCustomFields& customFields, double eventValue) {
  if (auto* m = OVAnalyticsManager::Instance()) m->SendDesignEvent({eventId, eventValue, true, customFields});
}

void OVAnalytics::NewProgressionEvent(OVProgressionStatus status, const std::string& prog01, std::int32_t score) {
  // Levels that were not given travel as empty texts, so all three overloads fill the same struct
  // and services handle one shape.
  if (auto* m = OVAnalyticsManager::Instance()) m->SendProgressionEvent({status, prog01, {}, {}, score});
}

void OVAnalytics::NewProgressionEvent(OVProgressionStatus status, const std::string& prog01, const std::string& prog02,
                                      std::int32_t score) {
  if (auto* m = OVAnalyticsManager::Instance()) m->SendProgressionEvent({status, prog01, prog02, {}, score});
}

void OVAnalytics::NewProgressionEvent(OVProgressionStatus status, const std::string& prog01, const std::string& prog02,
                                      const std::string& prog03, std::int32_t score) {
  if (auto* m = OVAnalyticsManager::Instance()) m->SendProgressionEvent({status, prog01, prog02, prog03, score});
}

void OVAnalytics::NewAdEvent(OVAdAction adAction, OVAdType adType, const std::string& adSdkName,
                             const std::string& adPlacement) {
  if (auto* m = OVAnalyticsManager::Instance()) m->SendAdEvent({adAction, adType, adSdkName, adPlacement});
}

std::string OVAnalytics::CreateEventId(std::initializer_list<std::string> parts) {
  // The explicit vector picks the other overload, which keeps the joining rule in one place.
  return CreateEventId(std::vector<std::string>(parts));
}

std::string OVAnalytics::CreateEventId(const std::vector<std::string>& parts) {
  std::string id;
  // The colon goes before every part but the first: {"Shop", "Open"} gives "Shop:Open". An empty
  // part keeps its colon, so {"a", "", "b"} gives "a::b", and an empty list gives "".
  for (std::size_t i = 0; i < parts.size(); ++i)
    id += (i ? ":" : "") + parts[i];
  return id;
}

} // namespace Orvane
