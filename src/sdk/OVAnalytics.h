#pragma once
// The game's analytics facade. Every event goes to the analytics manager, which hands it to each of its
// service modules; here they record it, one JSON line per event and service, in "analytics.jsonl" in the
// data folder, where a player can read what is recorded about them.
//
//   OVAnalytics::NewProgressionEvent(OVProgressionStatus::Start, "World1", "Level3", 0);
//   OVAnalytics::NewDesignEvent(OVAnalytics::CreateEventId({"Shop", "Open"}), 1);
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Orvane {

using OVFieldValue = std::variant<std::string, double, std::int64_t, bool>;
using OVCustomFields = std::vector<std::pair<std::string, OVFieldValue>>; // in the order given

enum class OVProgressionStatus { Undefined, Start, Complete, Fail };
enum class OVAdAction { Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class OVAdType { Undefined, Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };

const char* ToString(OVProgressionStatus status);
const char* ToString(OVAdAction action);
const char* ToString(OVAdType type);

struct OVDesignEvent {
  std::string eventId;
  double value = 0;
  bool hasCustomFields = false;
  OVCustomFields customFields;
};
struct OVProgressionEvent {
  OVProgressionStatus status = OVProgressionStatus::Undefined;
  std::string progression01, progression02, progression03; // empty: not given
  std::int32_t score = 0;
};
struct OVAdEvent {
  OVAdAction action = OVAdAction::Undefined;
  OVAdType type = OVAdType::Undefined;
  std::string sdkName;
  std::string placement;
};

class OVAnalytics final {
public:
  static void NewDesignEvent(const std::string& eventId, double eventValue);
  static void NewDesignEvent(const std::string& eventId, const OVCustomFields& customFields, double eventValue);
  static void NewProgressionEvent(OVProgressionStatus status, const std::string& prog01, std::int32_t score);
  static void NewProgressionEvent(OVProgressionStatus status, const std::string& prog01, const std::string& prog02,
                                  std::int32_t score);
  static void NewProgressionEvent(OVProgressionStatus status, const std::string& prog01, const std::string& prog02,
                                  const std::string& prog03, std::int32_t score);
  static void NewAdEvent(OVAdAction adAction, OVAdType adType, const std::string& adSdkName,
                         const std::string& adPlacement);
  // "a:b:c"
  static std::string CreateEventId(std::initializer_list<std::string> parts);
  static std::string CreateEventId(const std::vector<std::string>& parts);
};

// What an analytics service module does with events.
class OVAnalyticsService {
public:
  virtual ~OVAnalyticsService() = default;
  virtual void SendDesignEvent(const OVDesignEvent& event) = 0;
  virtual void SendProgressionEvent(const OVProgressionEvent& event) = 0;
  virtual void SendAdEvent(const OVAdEvent& event) = 0;
};

} // namespace Orvane
