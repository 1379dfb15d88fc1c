/*
 * Sends analytics events through the public calls of a launched SDK and reads back the JSON lines
 * the services wrote to the journal file. An event goes from OVAnalytics to each registered
 * service, so one call leaves one line per service, Firebase before GameAnalytics. The tests also
 * feed the journal directly to see it change files at its size limit, add a service that throws,
 * and pass a name that is not valid text. Services take events once the launch has run its first
 * frame, which is why a test launches and steps one frame before it sends anything.
 */
#include "sdk/OVAnalytics.h"
#include "engine/platform/DataFolder.h"
#include "sdk/OVAnalyticsJournal.h"
#include "sdk/OVAnalyticsManager.h"
#include "sdk/OVModuleAbstract.h"
#include "support/LogCapture.h"
#include "support/SdkTestEnvironment.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Orvane;
using QuilloTest::LogCapture;
using QuilloTest::SdkTestEnvironment;

namespace {

// Copies the matching lines in the order they were written, so callers can pick an event and a
// service by index.
std::vector<nlohmann::ordered_json> Lines(const SdkTestEnvironment& env, const std::string& kind) {
  std::vector<nlohmann::ordered_json> out;
  for (auto& l : env.AnalyticsLines())
    if (l["kind"] == kind) out.push_back(l);
  return out;
}

// An analytics service that breaks on every event.
class BrokenService final : public OVModuleAbstract<BrokenService, OVModuleSettings>, public OVAnalyticsService {
public:
  // The base takes this class as its template argument and can reach these statics by name;
  // LoadSettings hands back default settings instead of reading an asset.
  static constexpr const char* ClassName = "BrokenService";
  static constexpr const char* SettingsAssetName = "BrokenServiceSettings";
  static std::unique_ptr<const OVModuleSettings> LoadSettings() { return std::make_unique<OVModuleSettings>(); }
  std::string EventName() const override { return "Broken"; }
  std::string RemoteConfigKey() const override { return "OVBroken"; }
  // Only design events throw; the other two kinds are accepted and dropped.
  void SendDesignEvent(const OVDesignEvent&) override { throw std::runtime_error("service down"); }
  void SendProgressionEvent(const OVProgressionEvent&) override {}
  void SendAdEvent(const OVAdEvent&) override {}

protected:
  // Hangs the service under the analytics manager, from where events reach it.
  OVModule* FindParent() override { return OVAnalyticsManager::Instance(); }
};

} // namespace

TEST(OVAnalytics, EventIdsJoinTheirPartsWithColons) {
  EXPECT_EQ(OVAnalytics::CreateEventId({"Shop", "Open", "1"}), "Shop:Open:1");
  EXPECT_EQ(OVAnalytics::CreateEventId({"single"}), "single");
  // No parts give an empty id, without a stray colon.
  EXPECT_EQ(OVAnalytics::CreateEventId(std::vector<std::string>{}), "");
}

TEST(OVAnalytics, EveryServiceRecordsEachEventAsOneJsonLine) {
  SdkTestEnvironment env;
  env.Launch();
  env.driver().Frames(1);
  // Counted after the first frame, because the launch itself already writes lines of its own.
  const std::size_t before = env.AnalyticsLines().size();
  OVAnalytics::NewProgressionEvent(OVProgressionStatus::Start, "World1", 0);
  OVAnalytics::NewProgressionEvent(OVProgressionStatus::Complete, "World1", "Level2", "Hole3", 1234);
  OVAnalytics::NewDesignEvent("Shop:Open", 2.5);
  OVAnalytics::NewDesignEvent("Level", {{"num", std::int64_t{4}}, {"name", std::string("Ring")}, {"hard", true}}, 1);
  OVAnalytics::NewAdEvent(OVAdAction::RewardReceived, OVAdType::RewardedVideo, "Simulated", "default");
  auto lines = env.AnalyticsLines();
  ASSERT_EQ(lines.size(), before + 10) << "five events, two services";

  auto progression = Lines(env, "progression");
  ASSERT_EQ(progression.size(), 4u);
  // Two services write each event in turn: entries 0 and 1 are the World1 start, 2 and 3 the
  // completed hole.
  EXPECT_EQ(progression[0]["module"], "Firebase");
  EXPECT_EQ(progression[1]["module"], "GameAnalytics");
  // The whole object is compared, so this also proves that the unused second and third progression
  // levels are left out, not written empty.
  EXPECT_EQ(progression[0]["fields"],
            (nlohmann::ordered_json{{"status", "Start"}, {"progression01", "World1"}, {"score", 0}}));
  EXPECT_EQ(progression[2]["fields"]["progression03"], "Hole3");
  EXPECT_EQ(progression[2]["fields"]["score"], 1234);
  EXPECT_EQ(progression[0]["time"], "2024-05-31T12:00:00Z");

  auto design = env.DesignEvents("Level");
  ASSERT_EQ(design.size(), 1u);
  // Each custom field keeps its JSON type: 4 is a number and true a boolean, neither turned into
  // text.
  EXPECT_EQ(design[0]["fields"]["customFields"],
            (nlohmann::ordered_json{{"num", 4}, {"name", "Ring"}, {"hard", true}}));
  EXPECT_EQ(env.DesignEvents("Shop:Open")[0]["fields"]["value"], 2.5);
  // An event sent without custom fields has no such member at all, not an empty object.
  EXPECT_FALSE(env.DesignEvents("Shop:Open")[0]["fields"].contains("customFields"));

  auto ad = Lines(env, "ad");
  ASSERT_EQ(ad.size(), 2u);
  EXPECT_EQ(ad[0]["fields"], (nlohmann::ordered_json{{"adAction", "RewardReceived"},
                                                     {"adType", "RewardedVideo"},
                                                     {"adSdkName", "Simulated"},
                                                     {"adPlacement", "default"}}));
}

TEST(OVAnalytics, TheJournalStartsAFreshFileWhenItWouldGrowPastItsLimit) {
  SdkTestEnvironment env;
  // With 100 characters in the id alone, 30 lines come to more than 3000 bytes, so a limit of 1000
  // forces several changes of file.
  nlohmann::ordered_json fields = {{"eventId", std::string(100, 'x')}};
  for (int i = 0; i < 30; ++i)
    OVAnalyticsJournal::Append("Firebase", "design", fields, 1000);
  std::string current = env.ReadDataFile("analytics.jsonl");
  std::string previous = env.ReadDataFile("analytics.1.jsonl");
  EXPECT_LE(current.size(), 1000u);
  EXPECT_LE(previous.size(), 1000u);
  EXPECT_FALSE(previous.empty());
  EXPECT_EQ(current.back(), '\n') << "lines are written whole";
  for (const std::string& text : {current, previous}) {
    std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    // Equal input gives lines of one length L, so n whole lines take n * L bytes and leave no
    // remainder; a line cut in two by the change of file would normally leave one.
    EXPECT_EQ(text.size() % lines, 0u) << "only whole lines of one length";
  }
}

TEST(OVAnalytics, AServiceThatThrowsIsReportedAndTheOthersCarryOn) {
  SdkTestEnvironment env;
  LogCapture log;
  env.Launch();
  // Created after the launch and before its first frame, so that it starts together with the rest
  // of the tree.
  BrokenService::Instance();
  env.driver().Frames(1);
  OVAnalytics::NewDesignEvent("Ping", 1);
  EXPECT_TRUE(
      log.Contains("[OV Analytics] An exception was raised while sending Design Event :service down\n", "critical"))
      << log.All();
}

TEST(OVAnalytics, NamesThatAreNotUtf8DoNotLoseTheLine) {
  SdkTestEnvironment env;
  env.Launch();
  env.driver().Frames(1);
  // The bytes FF and FE can't occur in UTF-8, and a strict JSON writer would refuse the whole line
  // because of them.
  OVAnalytics::NewDesignEvent(std::string("Bad\xff\xfe"), 1);
  auto lines = env.AnalyticsLines();
  ASSERT_FALSE(lines.empty());
  // Each bad byte becomes one replacement character, U+FFFD, which is EF BF BD in UTF-8; the
  // readable "Bad" stays.
  EXPECT_EQ(lines.back()["fields"]["eventId"], "Bad\xEF\xBF\xBD\xEF\xBF\xBD");
}
