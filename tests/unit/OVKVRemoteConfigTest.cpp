// The A/B-test fetcher's handling of answers and failures, launch after launch, without the network: the
// answers are handed to the fetcher as the HTTP client would.
#include "sdk/OVKVRemoteConfig.h"
#include "engine/platform/Clock.h"
#include "sdk/OVCulture.h"
#include "sdk/OVRemoteConfig.h"
#include "sdk/OVRemoteConfigManager.h"
#include "sdk/OrvaneSDK.h"
#include "support/LogCapture.h"
#include "support/SdkTestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace Orvane;
using QuilloTest::LogCapture;
using QuilloTest::SdkTestEnvironment;
using Json = nlohmann::ordered_json;

namespace {

constexpr std::int64_t Day = 86400;

// Hands answers and failures straight to the fetcher. The environment is shared by all launches
// within a test, so cache, preferences and clock carry over from one StartLaunch to the next as
// they would for a player.
struct FetchFixture : ::testing::Test {
  SdkTestEnvironment env;
  LogCapture log;
  OVKVRemoteConfig* fetcher = nullptr;

  // A launch whose own fetch is held back, so that each test hands the fetcher the answer it wants.
  void StartLaunch() {
    env.Launch();
    // Has to be set after Launch and before the first frame, where the module would otherwise
    // begin its own fetch and settle before the test has given its answer.
    OVKVRemoteConfig::isInit = true;
    env.driver().Frames(1);
    // Fetched anew in each launch; a pointer from the launch before must not be used again.
    fetcher = OVKVRemoteConfig::Instance();
    // Set by hand because the fetch that is held back does not do it here: session 1 is a new
    // player, any later one a returning player.
    fetcher->isNewUser = OrvaneSDK::CurrentSessionNumber() == 1;
    // Answers only change keys that are already registered, so without these defaults no value of
    // an answer could be read back.
    OVRemoteConfig::AddDefaultValue("TestA", 0);
    OVRemoteConfig::AddDefaultValue("TestB", std::string("default"));
  }
  // Hands over one answer and returns what the callback reported. The optional tells a callback
  // that never ran from one that reported false, and the callback must run before HandleResponse
  // returns.
  bool Respond(const std::string& body) {
    std::optional<bool> result;
    fetcher->HandleResponse(body, [&](bool ok) { result = ok; });
    EXPECT_TRUE(result.has_value()) << "the callback runs once the answer is handled";
    return result.value_or(false);
  }
  // Also shows that a failure may be reported without a callback.
  void Fail() { fetcher->HandleFailure("no network", nullptr); }
  Json Cache() const { return Json::parse(env.ReadDataFile("remoteConfig.json")); }
  // Names come in file order, so a comparison checks the order of the entries as well as which
  // ones are there. The parsed copy is held in a local because both iterators must belong to the
  // same object.
  std::vector<std::string> CacheKeys() const {
    std::vector<std::string> keys;
    Json c = Cache();
    for (auto it = c.begin(); it != c.end(); ++it)
      keys.push_back(it.key());
    return keys;
  }
  // Builds one A/B-test entry whose id is "id-" plus the name. The extra text goes in after the
  // parameters and so has to start with a comma: passing ,"maturationTime":"3" ends the entry with
  // {"TestA":7},"maturationTime":"3"}.
  static std::string Test(const std::string& name, int testA, const std::string& extra = "") {
    return R"({"type":"ABTEST","id":"id-)" + name + R"(","name":")" + name + R"(","params":{"TestA":)" +
           std::to_string(testA) + "}" + extra + "}";
  }
  static std::string Config(const std::string& name, int testA) {
    return R"({"type":"CONFIG","name":")" + name + R"(","params":{"TestA":)" + std::to_string(testA) + "}}";
  }
};

} // namespace

TEST_F(FetchFixture, ANewPlayerJoinsTheLastTestOfTheAnswer) {
  StartLaunch();
  // The three entries give TestA the values 1, 2 and 3, so the result tells which one was applied.
  ASSERT_TRUE(Respond(
      "[" + Config("base", 1) + "," + Test("First", 2) + "," +
      R"({"type":"ABTEST","id":"id-Second","name":"Second","maturationTime":3,"params":{"TestA":3,"Unknown":9}}])"));
  EXPECT_EQ(OVRemoteConfig::GetIntValue("TestA"), 3) << "the test's parameters win over the configuration";
  ASSERT_TRUE(OVRemoteConfig::CurrentABTest().has_value());
  EXPECT_EQ(OVRemoteConfig::CurrentABTest()->Name, "Second");
  EXPECT_EQ(OVRemoteConfig::CurrentABTest()->Id, "id-Second");
  // The answer holds the number 3, but the test in force gives it as text.
  EXPECT_EQ(OVRemoteConfig::CurrentABTest()->MaturationTime, "3");
  EXPECT_FALSE(OVRemoteConfig::GetValueByKey("Unknown").has_value()) << "answers never add keys";

  Json cache = Cache();
  // Only the joined test is kept beside the configuration; later launches recognize the player's
  // cohort by this entry.
  EXPECT_EQ(CacheKeys(), (std::vector<std::string>{"base", "Second"}))
      << "the empty start entry and the first test went";
  EXPECT_EQ(cache["Second"]["params"]["Unknown"], 9) << "what no one reads is still kept";
  // Joining adds the start date to the entry, and later launches measure the test's age from it.
  EXPECT_EQ(cache["Second"]["startTs"], FormatInvariantDateTime(Engine::Clock::LocalNow()));
  // The cohort is reported under the id of the test, and only for the one that was joined.
  EXPECT_EQ(env.DesignEvents("RemoteConfigCohort:id-Second").size(), 1u);
  EXPECT_TRUE(env.DesignEvents("RemoteConfigCohort:id-First").empty());
  EXPECT_TRUE(log.Contains("Attribution changed with new A/B Test : Second"));
  EXPECT_TRUE(log.Contains("[OV KV RemoteConfig] Fetch OK"));
  EXPECT_TRUE(log.Contains("Kelvane's API Key is missing in OVMainSettings.", "error"));
  EXPECT_TRUE(log.Contains("TestA = 3"));
}

TEST_F(FetchFixture, APlayerWhoJoinedNoTestAtFirstNeverJoinsOne) {
  StartLaunch();
  ASSERT_TRUE(Respond("[" + Config("base", 1) + "]"));
  EXPECT_TRUE(log.Contains("Response doesn't contain any A/B Test"));
  EXPECT_TRUE(log.Contains("No current A/B Test running."));
  EXPECT_FALSE(OVRemoteConfig::CurrentABTest().has_value());

  // The second launch, so the player now counts as a returning one, for whom a test in the answer
  // is ignored.
  StartLaunch();
  ASSERT_FALSE(fetcher->isNewUser);
  ASSERT_TRUE(Respond("[" + Config("base", 1) + "," + Test("Late", 5) + "]"));
  EXPECT_FALSE(OVRemoteConfig::CurrentABTest().has_value());
  EXPECT_EQ(OVRemoteConfig::GetIntValue("TestA"), 1);
  // The test that was not joined is not cached either, so it can't take effect through a later
  // failed fetch.
  EXPECT_EQ(CacheKeys(), std::vector<std::string>{"base"});
  EXPECT_TRUE(env.DesignEvents("RemoteConfigCohort:id-Late").empty());
}

TEST_F(FetchFixture, AReturningPlayerKeepsTheTestUntilItHasMatured) {
  StartLaunch();
  // The duration is text here and a number elsewhere; both forms are read.
  ASSERT_TRUE(Respond("[" + Config("base", 1) + "," + Test("T", 7, R"(,"maturationTime":"3")") + "]"));

  env.SetUtc(env.utc() + 1 * Day);
  StartLaunch();
  // One day into a three-day test. The answer no longer lists T at all, and that alone does not
  // end it.
  ASSERT_TRUE(Respond("[" + Config("base", 1) + "," + Test("Other", 8) + "]"));
  EXPECT_EQ(OVRemoteConfig::GetIntValue("TestA"), 7) << "the cohort stays; a returning player joins nothing new";
  EXPECT_EQ(OVRemoteConfig::CurrentABTest()->Name, "T");

  env.SetUtc(env.utc() + 3 * Day); // four days after joining a three-day test
  StartLaunch();
  // T is still offered, but a player whose test has matured does not join it again.
  ASSERT_TRUE(Respond("[" + Config("base", 1) + "," + Test("T", 7) + "]"));
  EXPECT_EQ(OVRemoteConfig::GetIntValue("TestA"), 1) << "back to the configuration";
  EXPECT_FALSE(OVRemoteConfig::CurrentABTest().has_value());
  EXPECT_EQ(CacheKeys(), std::vector<std::string>{"base"});
}

TEST_F(FetchFixture, TheSameTestReportedCancelledEndsTheCohortAnotherOneDoesNot) {
  StartLaunch();
  // No configuration entry here, so once the test ends nothing but the default is left to show.
  ASSERT_TRUE(Respond("[" + Test("T", 7) + "]"));
  StartLaunch();
  // The cancelled entry is another test, so T goes on; a check that looked only at the status
  // would end it.
  ASSERT_TRUE(Respond("[" + Test("Other", 8, R"(,"status":"CANCELED")") + "]"));
  EXPECT_EQ(OVRemoteConfig::CurrentABTest()->Name, "T");
  StartLaunch();
  ASSERT_TRUE(Respond("[" + Test("T", 7, R"(,"status":"CANCELED")") + "]"));
  EXPECT_FALSE(OVRemoteConfig::CurrentABTest().has_value());
  EXPECT_EQ(OVRemoteConfig::GetIntValue("TestA"), 0) << "the default again";
  // With the test removed and no configuration in the answer, the cache is an empty object.
  EXPECT_TRUE(CacheKeys().empty());
}

TEST_F(FetchFixture, AFailedFetchAppliesTheCacheAsItIsEvenAnExpiredTest) {
  StartLaunch();
  // A test that matures after one day, so the launch 30 days later finds it long expired.
  ASSERT_TRUE(Respond("[" + Config("base", 1) + "," + Test("T", 7, R"(,"maturationTime":1)") + "]"));
  const std::string before = env.ReadDataFile("remoteConfig.json");

  env.SetUtc(env.utc() + 30 * Day);
  StartLaunch();
  // The cache already holds 7 at this point, but it has to wait for the fetch to succeed or fail.
  EXPECT_EQ(OVRemoteConfig::GetIntValue("TestA"), 0) << "nothing applies before the fetch settles";
  Fail();
  EXPECT_TRUE(log.Contains("[OV KV RemoteConfig] Fetch KO"));
  EXPECT_TRUE(log.Contains("no network", "warning"));
  // The failure path applies the cached test without looking at its age; only a good answer ends a
  // matured test.
  EXPECT_EQ(OVRemoteConfig::GetIntValue("TestA"), 7);
  EXPECT_EQ(OVRemoteConfig::CurrentABTest()->Name, "T");
  EXPECT_EQ(env.ReadDataFile("remoteConfig.json"), before) << "a failure never writes the cache";
  // The cache supplies values, yet the fetcher does not count as initialized without an answer.
  EXPECT_FALSE(fetcher->IsInitialized());
}

TEST_F(FetchFixture, TheCachedConfigurationIsExactlyTheLastAnswers) {
  StartLaunch();
  ASSERT_TRUE(Respond("[" + Config("a", 1) + "," + Config("b", 2) + "]"));
  EXPECT_EQ(CacheKeys(), (std::vector<std::string>{"a", "b"}));
  StartLaunch();
  // The configuration "a" is missing from this answer and so leaves the cache: configurations are
  // replaced as a set, not added to those from before.
  ASSERT_TRUE(Respond("[" + Config("b", 5) + "]"));
  EXPECT_EQ(CacheKeys(), std::vector<std::string>{"b"});
  EXPECT_EQ(Cache()["b"]["params"]["TestA"], 5);
}

TEST_F(FetchFixture, EarlierConfigurationEntriesWinAndSingleParametersMerge) {
  StartLaunch();
  // TestA is first written as 2 by "second" and then as 1 by "first", which therefore wins. The
  // third entry has the other form, one parameter in a name and value pair.
  ASSERT_TRUE(Respond("[" + Config("first", 1) + "," + Config("second", 2) + "," +
                      R"({"type":"CONFIG","name":"single","param_name":"TestB","param_value":"solo"}])"));
  EXPECT_EQ(OVRemoteConfig::GetIntValue("TestA"), 1) << "entries merge from the last to the first";
  EXPECT_EQ(OVRemoteConfig::GetStringValue("TestB"), "solo");
  EXPECT_EQ(CacheKeys(), (std::vector<std::string>{"first", "second", "single"})) << "member order is kept";
  // The merge reads JSON types: numbers as numbers, booleans as booleans.
  OVRemoteConfig::AddDefaultValue("Flag", false);
  // An answer may also be an object of entries instead of a list. TestA was registered with the
  // integer 0 and still takes 2.5 without losing the fraction.
  ASSERT_TRUE(Respond(R"({"x":{"type":"CONFIG","name":"x","params":{"Flag":true,"TestA":2.5}}})"));
  EXPECT_TRUE(OVRemoteConfig::GetBooleanValue("Flag"));
  EXPECT_DOUBLE_EQ(OVRemoteConfig::GetDoubleValue("TestA"), 2.5);
}

TEST_F(FetchFixture, EntriesThatAreNotOursAreSkippedWithAWarning) {
  StartLaunch();
  // In turn: no name, no type, an unknown type, parameters that are a list, parameters that are
  // text, and three values that are not objects. None of them makes the answer as a whole fail.
  ASSERT_TRUE(Respond(R"([
    {"type":"CONFIG","params":{"TestA":5}},
    {"name":"untyped","params":{"TestA":6}},
    {"type":"OTHER","name":"other","params":{"TestA":7}},
    {"type":"CONFIG","name":"flat","params":[1,2]},
    {"type":"ABTEST","name":"broken","params":"TestA=8"},
    17, "text", null,
    {"type":"CONFIG","name":"good","params":{"TestB":"kept"}}])"));
  EXPECT_EQ(CacheKeys(), std::vector<std::string>{"good"});
  // The skipped entries try to set TestA to 5, 6, 7 and 8, so the default 0 shows that nothing of
  // them was applied.
  EXPECT_EQ(OVRemoteConfig::GetIntValue("TestA"), 0);
  EXPECT_EQ(OVRemoteConfig::GetStringValue("TestB"), "kept");
  EXPECT_FALSE(OVRemoteConfig::CurrentABTest().has_value());
  EXPECT_TRUE(log.Contains("A CONFIG entry without a \"name\" is ignored.", "warning"));
  EXPECT_TRUE(log.Contains("\"flat\" has \"params\" that are not an object", "warning"));
  EXPECT_TRUE(log.Contains("\"broken\" has \"params\" that are not an object", "warning"));
}

TEST_F(FetchFixture, AnswersThatCannotBeReadTakeTheFailurePath) {
  StartLaunch();
  ASSERT_TRUE(Respond("[" + Config("base", 1) + "]"));
  const std::string cached = env.ReadDataFile("remoteConfig.json");
  // Properly closed brackets, but 5000 levels deep, so this is refused for its depth and not for
  // its syntax.
  const std::string deep = std::string(5000, '[') + std::string(5000, ']');
  // The first three can't be parsed; the other four are valid JSON but neither a list nor an
  // object.
  const char* bodies[] = {"", "not json", "{\"type\":", "42", "\"text\"", "true", "null"};
  std::vector<std::string> all(std::begin(bodies), std::end(bodies));
  all.push_back(deep);
  for (const std::string& body : all) {
    // Set back to 0 in each round, so the 1 found below must come from the cache being applied
    // again and not from the round before.
    OVRemoteConfigManager::Instance()->OverrideDefaultValue("TestA", 0);
    // Cleared for the same reason: the messages have to come from this body.
    log.Clear();
    EXPECT_FALSE(Respond(body)) << body.substr(0, 20);
    EXPECT_TRUE(log.Contains("Fetch KO")) << body.substr(0, 20);
    EXPECT_TRUE(log.Contains("The A/B-test response cannot be used", "warning")) << body.substr(0, 20);
    EXPECT_EQ(OVRemoteConfig::GetIntValue("TestA"), 1) << "the cache applies";
    EXPECT_EQ(env.ReadDataFile("remoteConfig.json"), cached);
  }
}

TEST_F(FetchFixture, AMaturationTimeThatIsNotAWholeNumberTakesTheFailurePath) {
  struct Case {
    const char* maturation;
    bool readable;
  };
  // 3.0 is a whole number and passes, 2.5 does not. An empty text or null counts as no duration
  // given and is accepted, while true and an object are refused.
  const Case cases[] = {{"\"2.5\"", false}, {"2.5", false}, {"\"abc\"", false}, {"true", false}, {"{}", false},
                        {"\"3\"", true},    {"3.0", true},  {"\"\"", true},     {"null", true}};
  StartLaunch(); // the first launch; the cases below are later ones
  for (const Case& c : cases) {
    // The test is put into the cache as if joined one day ago, which is well within three days.
    env.WriteDataFile("remoteConfig.json", R"({"T":{"type":"ABTEST","name":"T","params":{"TestA":7},"startTs":")" +
                                               FormatInvariantDateTime(Engine::Clock::LocalNow() - Day) +
                                               R"(","maturationTime":)" + c.maturation + "}}");
    StartLaunch();
    ASSERT_FALSE(fetcher->isNewUser);
    std::string before = env.ReadDataFile("remoteConfig.json");
    log.Clear();
    // Either way TestA ends as 7: a readable duration leaves the one-day-old test running over the
    // new configuration, and an unreadable one takes the failure path, which applies the cache as
    // it is.
    EXPECT_EQ(Respond("[" + Config("base", 1) + "]"), c.readable) << c.maturation;
    EXPECT_EQ(OVRemoteConfig::GetIntValue("TestA"), 7) << c.maturation << ": the test applies either way";
    if (!c.readable) {
      EXPECT_TRUE(log.Contains("is not a whole number of days", "warning")) << c.maturation;
      // After a refusal the new configuration must not be stored, so the file stays the same.
      EXPECT_EQ(env.ReadDataFile("remoteConfig.json"), before) << c.maturation;
    }
  }
}

TEST_F(FetchFixture, StartDatesInTheDeviceFormatAreReadWithAWarning) {
  // Must be the current culture when the date is read, since 31/05/2024 is no valid date in the
  // invariant month-first format.
  OVCulture::SetCurrent(OVCulture::FromLocale("fr-FR"));
  StartLaunch(); // the first launch; the cases below are later ones
  struct Case {
    std::string startTs;
    bool stillRunning;
    const char* logged;
    const char* level;
  };
  // 31/05/2024 is four days before the clock's 04/06 (fr) date below; the test matures in three days.
  env.SetUtc(QuilloTest::SdkTestEnvironment::StartUtc + 4 * Day);
  // The first date is four days old, so the three-day test is over. The second can't be read and
  // counts from now, so the test has age zero and goes on. An absent date ends the test without a
  // message to check for.
  const Case cases[] = {
      {"31/05/2024 12:00:00", false, "Current date is not stored with InvariantCulture format!", "warning"},
      {"sometime", true, "cannot be read; the test counts from now.", "error"},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    env.WriteDataFile("remoteConfig.json", R"({"T":{"type":"ABTEST","name":"T","params":{"TestA":7},"startTs":")" +
                                               c.startTs + R"(","maturationTime":3}})");
    StartLaunch();
    log.Clear();
    // An empty list is a good answer, so the outcome depends on the cached test alone.
    ASSERT_TRUE(Respond("[]"));
    EXPECT_EQ(OVRemoteConfig::CurrentABTest().has_value(), c.stillRunning) << c.startTs;
    if (*c.logged) {
      EXPECT_TRUE(log.Contains(c.logged, c.level)) << c.startTs << "\n" << log.All();
    }
  }
}

TEST_F(FetchFixture, AnUnreadableCacheIsKeptAsideAndReplaced) {
  // Text that is not JSON, then two valid values that are not the object a cache has to be.
  const char* contents[] = {"{not json", "[1,2,3]", "\"text\""};
  for (const char* content : contents) {
    env.WriteDataFile("remoteConfig.json", content);
    StartLaunch();
    ASSERT_TRUE(Respond("[" + Config("base", 1) + "]")) << content;
    EXPECT_EQ(CacheKeys(), std::vector<std::string>{"base"});
    std::vector<std::string> files = env.DataFiles();
    // The name goes on after this prefix, so the search compares only the start; rfind with
    // position 0 matches nowhere else.
    auto aside = std::find_if(files.begin(), files.end(),
                              [](const std::string& f) { return f.rfind("remoteConfig.json.corrupt-", 0) == 0; });
    // Has to stop the test here, because the iterator is dereferenced next.
    ASSERT_NE(aside, files.end()) << content;
    EXPECT_EQ(env.ReadDataFile(*aside), content) << "kept as it was, not deleted";
    // Removed so that the next round can only find the file of its own content.
    std::remove(env.DataFile(*aside).c_str());
  }
}

TEST_F(FetchFixture, WithoutAnAddressTheLaunchFallsBackToTheCacheAtOnce) {
  // The cache is an object keyed by name, so the entry is wrapped as a member "c" of one.
  env.WriteDataFile("remoteConfig.json", "{" + std::string(R"("c":)") + Config("c", 4) + "}");
  // Launched directly and not through StartLaunch, which would hold back the very fetch that is
  // tested here.
  env.Launch();
  // Needed before the first frame: the fetch fails in that frame and applies the cache at once,
  // and only to registered keys.
  OVRemoteConfig::AddDefaultValue("TestA", 0);
  env.driver().Frames(1);
  EXPECT_TRUE(log.Contains("Fetch KO"));
  EXPECT_TRUE(log.Contains("No A/B-test API address is set", "warning"));
  EXPECT_EQ(OVRemoteConfig::GetIntValue("TestA"), 4);
  EXPECT_TRUE(OrvaneSDK::Callbacks() != nullptr);
  EXPECT_EQ(OVRemoteConfigManager::Instance()->initializationStatus(), InitializationStatus::COMPLETED)
      << "settled in the first frame, long before any time-out";
}

TEST_F(FetchFixture, AFirstLaunchCreatesTheCacheFile) {
  env.Launch();
  env.driver().Frames(1);
  // The start content is an object with one nameless, empty entry, which the first good answer
  // drops.
  EXPECT_EQ(env.ReadDataFile("remoteConfig.json"), R"({"":{}})");
}

// An answer far larger than any real one (70,000 keys): the first entries of each object and list are used
// and the rest are left out with a warning, so neither this launch nor the later ones that read the cache
// stall on it. The figure of how long it takes is in bench/RemoteConfigBench.cpp.
TEST_F(FetchFixture, AHugeAnswerIsCutToItsFirstEntriesWithAWarning) {
  // TestA comes first so that it lies within the entries that are kept.
  std::string params = R"({"TestA":7)";
  // Starts at 1 because TestA is the first of the 70,000.
  for (int i = 1; i < 70'000; ++i)
    params += ",\"k" + std::to_string(i) + "\":" + std::to_string(i % 10);
  params += "}";
  std::string padding;
  for (int i = 0; i < 70'000; ++i)
    padding += ",\"x" + std::to_string(i) + "\":1";
  // The first answer is cut inside one entry's parameters, the second among the entries
  // themselves, since the limit applies to each object and list separately.
  const struct {
    const char* name;
    std::string body;
  } answers[] = {
      {"a configuration of 70,000 parameters", R"([{"type":"CONFIG","name":"base","params":)" + params + "}]"},
      {"an object of 70,000 entries", R"({"cfg":{"type":"CONFIG","name":"base","params":{"TestA":7}})" + padding + "}"},
  };
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.name);
    StartLaunch();
    LogCapture caseLog;
    ASSERT_TRUE(Respond(answer.body));
    EXPECT_EQ(OVRemoteConfig::GetIntValue("TestA"), 7);
    EXPECT_TRUE(caseLog.Contains("of the response past the first 1024 of an object or list are left out", "warning"));
    const Json cache = Cache();
    // Stored under the entry's own name; in the second answer the member is called "cfg", which
    // the cache does not use.
    ASSERT_TRUE(cache.contains("base"));
    EXPECT_LE(cache["base"]["params"].size(), OVKVRemoteConfigAbstract::MaxEntries);
    EXPECT_LE(cache.size(), OVKVRemoteConfigAbstract::MaxEntries);

    // A later launch without the network reads the cut cache and applies it.
    StartLaunch();
    // Applies what the cut answer left in the cache, and so proves that the shortened file is
    // complete and readable.
    Fail();
    EXPECT_EQ(OVRemoteConfig::GetIntValue("TestA"), 7);
  }
}

// The service's answers arrive through HandleResponseOffFrame: a large one is read on a worker thread and
// applied in a later frame, so the frame that received it does not wait for the text to be read.
TEST_F(FetchFixture, ALargeAnswerIsReadOffTheFrameAndAppliedInALaterOne) {
  std::string padding;
  for (int i = 0; i < 70'000; ++i)
    padding += ",\"x" + std::to_string(i) + "\":1";
  const std::string body = R"({"cfg":{"type":"CONFIG","name":"base","params":{"TestA":9}})" + padding + "}";
  // Guards the premise of the test: a body at or below this size would be handled inside the call.
  ASSERT_GT(body.size(), OVKVRemoteConfigAbstract::InlineParseBytes);
  StartLaunch();
  std::optional<bool> result;
  // The callback writes to a local by reference, so the test has to wait for it before that local
  // goes away.
  fetcher->HandleResponseOffFrame(body, [&](bool ok) { result = ok; });
  EXPECT_FALSE(result.has_value()) << "the answer is not handled inside the call that received it";
  EXPECT_TRUE(fetcher->answerPending());
  // Frames go on while the worker reads (a headless frame takes far less than the read).
  for (int i = 0; i < 10'000 && !result; ++i) {
    // The result is applied in a frame, so frames must be stepped for it to arrive. The sleep
    // gives the worker real time: 10,000 rounds of at least 1 ms allow it ten seconds or more.
    env.driver().Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(result.has_value()) << "the answer was never applied";
  EXPECT_TRUE(*result);
  // Applying the answer also clears the pending mark, which leaves the fetcher ready for the next
  // one.
  EXPECT_FALSE(fetcher->answerPending());
  EXPECT_EQ(OVRemoteConfig::GetIntValue("TestA"), 9);

  // A small answer is handled at once, as before.
  result.reset();
  // No frame is stepped between this call and the check, so the callback must have run inside the
  // call. The result was reset first, as the earlier true would hide a callback that never came.
  fetcher->HandleResponseOffFrame("[" + Config("base", 4) + "]", [&](bool ok) { result = ok; });
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(OVRemoteConfig::GetIntValue("TestA"), 4);
}
