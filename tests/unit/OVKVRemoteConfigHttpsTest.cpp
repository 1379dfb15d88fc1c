// The A/B-test fetch against a real HTTPS server on the loopback address: what goes over the wire, and every
// way the exchange can fail.
#include "engine/platform/SystemInfo.h"
#include "sdk/OVAPIHelpers.h"
#include "sdk/OVDeviceInfo.h"
#include "sdk/OVKVRemoteConfig.h"
#include "sdk/OVKVRemoteConfigNetworkAttribution.h"
#include "sdk/OVRemoteConfig.h"
#include "sdk/OVRemoteConfigManager.h"
#include "sdk/OrvaneSDK.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpsServer.h"
#include "support/SdkTestEnvironment.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>

using namespace Orvane;
using QuilloTest::LogCapture;
using QuilloTest::LoopbackHttpsServer;
using QuilloTest::SdkTestEnvironment;

namespace {

const std::string SigningKey = "qg-test-key-0001";
// Both entries set CharacterUnlockDistance, so the value in force shows which of them won;
// HighValueAds is only in the configuration and shows that the two are merged.
const std::string Body =
    R"([{"type":"CONFIG","name":"base","params":{"CharacterUnlockDistance":"100,200","HighValueAds":"1"}},
  {"type":"ABTEST","id":"abc","name":"T","params":{"CharacterUnlockDistance":"150,300"}}])";

// Works out the expected key digest separately from the SDK: 16 bytes become 32 lower-case hex
// digits.
std::string Md5Hex(const std::string& text) {
  unsigned char digest[16];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
  static const char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < length; ++i) {
    // High half first, so the byte 0xAB gives "ab".
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 15]);
  }
  return out;
}

// Works out the signature the client should send: HMAC-SHA256 of the message, as Base64 without
// padding.
std::string HmacBase64(const std::string& key, const std::string& message) {
  unsigned char mac[32];
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
       message.size(), mac, &length);
  // 32 bytes encode to 44 characters plus the terminating zero that EVP_EncodeBlock adds, which
  // fits in 64.
  unsigned char b64[64];
  int n = EVP_EncodeBlock(b64, mac, static_cast<int>(length));
  std::string text(reinterpret_cast<char*>(b64), static_cast<std::size_t>(n));
  // 32 bytes are ten groups of three and two bytes over, so exactly one padding character ends the
  // text and 43 characters remain.
  text.pop_back(); // the one "=" of a 32-byte value
  return text;
}

// True once the manager has settled, with or without a usable answer, so the failure tests can
// wait on it as well.
bool ManagerSettled() {
  OVRemoteConfigManager* m = OVRemoteConfigManager::Existing();
  return m && m->initializationStatus() == InitializationStatus::COMPLETED;
}

// A busy machine can take seconds of real time over a TLS handshake while the game clock runs on: give the
// exchange room on both clocks, so that what is tested is the exchange and not the machine's load.
constexpr double RoomSeconds = 60;
// An upper bound only; waiting stops as soon as the condition holds.
constexpr int RoomFrames = 6000;

// Launches and steps frames until the remote configuration has settled; false means it did not
// within the frame limit. The run options must be set beforehand, as the launch reads them for its
// fetch.
bool LaunchAndSettle(SdkTestEnvironment& env) {
  auto& driver = env.Launch();
  // Set after Launch, on the modules of this launch, and before its first frame. At 120 seconds
  // both limits are twice the request's own time-out of 60, so a slow exchange ends as a request
  // failure and not as a module giving up.
  OVRemoteConfigManager::Instance()->SetMaxInitTime(RoomSeconds * 2);
  OVKVRemoteConfig::Instance()->SetMaxInitTime(RoomSeconds * 2);
  return driver.FramesUntil(ManagerSettled, RoomFrames);
}

struct HttpsFixture : ::testing::Test {
  SdkTestEnvironment env;
  LogCapture log;
  // Sets the options for launches that follow. Without a key argument the test key is used;
  // nullopt means that none is set.
  void Use(const std::string& baseUrl, const std::string& caFile, std::optional<std::string> key = SigningKey) {
    OVRunOptions options;
    options.remoteConfigUrl = baseUrl;
    options.caFile = caFile;
    options.signingKey = std::move(key);
    options.requestTimeoutSeconds = RoomSeconds;
    OrvaneSDK::SetRunOptions(options);
  }
  // The qualifier is needed: the member hides the free function of the same name, and an
  // unqualified call would not find it.
  bool LaunchAndSettle() { return ::LaunchAndSettle(env); }
};

} // namespace

TEST_F(HttpsFixture, TheLaunchFetchesOnceWithSignedHeadersAndWritesTheCache) {
  LoopbackHttpsServer server;
  server.Respond({200, Body});
  // The base address ends in a slash because the client appends the application id directly to it.
  Use(server.BaseUrl() + "/v1/abtests/", server.caFile());
  ASSERT_TRUE(LaunchAndSettle()) << log.All();
  // Thirty more frames give an unwanted second fetch the time to show up before the requests are
  // counted.
  env.driver().Frames(30);

  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u) << "one fetch per launch";
  const auto& r = requests[0];
  const std::string address = server.BaseUrl() + "/v1/abtests/com.quillo.golf";
  EXPECT_EQ(r.method, "GET");
  EXPECT_EQ(r.target, "/v1/abtests/com.quillo.golf");
  // Collected again here, so the headers are compared with the values of the machine that runs the
  // test.
  OVDeviceInfo device = OVDeviceInfo::Collect();
  EXPECT_EQ(r.Header("Content-Type"), "application/json");
  EXPECT_EQ(r.Header("User-Agent"), device.model);
  // The header carries the MD5 of the key, then the signature over the full address, scheme, host
  // and port included.
  EXPECT_EQ(r.Header("Authorization"), "HMAC " + Md5Hex(SigningKey) + " " + HmacBase64(SigningKey, address));
  EXPECT_EQ(r.Header("x-device-id"), device.uniqueIdentifier);
  EXPECT_EQ(r.Header("x-device-id").size(), 32u);
  EXPECT_EQ(r.Header("x-app-build"), Engine::SystemInfo::ApplicationVersion());
  EXPECT_EQ(r.Header("x-os-version"), OVAPIHelpers::OsVersion(device.operatingSystem));
  EXPECT_FALSE(r.Header("x-os-version").empty());

  EXPECT_TRUE(OVRemoteConfigManager::Instance()->IsInitialized());
  // The player is new and so joins test T, whose value replaces the configuration's "100,200".
  EXPECT_EQ(OVRemoteConfig::GetStringValue("CharacterUnlockDistance"), "150,300");
  // Comes from the configuration, where it is the text "1", and is still there after the test's
  // parameters were laid over it.
  EXPECT_TRUE(OVRemoteConfig::GetBooleanValue("HighValueAds"));
  EXPECT_EQ(OVRemoteConfig::CurrentABTest()->Name, "T");
  // The answer was a list, but the cache is an object whose members are named after the entries.
  nlohmann::json cache = nlohmann::json::parse(env.ReadDataFile("remoteConfig.json"));
  EXPECT_TRUE(cache.contains("base") && cache.contains("T"));

  // The request is logged in the shape of a curl command, with the value of the Authorization
  // header masked.
  EXPECT_TRUE(log.Contains("[OV KV RemoteConfig] Request sent : curl " + address +
                           " -H Content-Type:\"application/json\" -H User-Agent:\"" + device.model +
                           "\" -H Authorization:\"HMAC ***\" -H x-device-id:\"" + device.uniqueIdentifier + "\""))
      << log.All();
  // Worked out again so that the search covers the signature as well as the key itself.
  const std::string signature = HmacBase64(SigningKey, address);
  for (const std::string& secret : {SigningKey, signature}) {
    EXPECT_FALSE(log.Contains(secret)) << "never in a log";
    EXPECT_EQ(env.ReadDataFile("analytics.jsonl").find(secret), std::string::npos) << "never in the analytics file";
  }
}

TEST_F(HttpsFixture, EveryFailedExchangeFallsBackToTheCache) {
  LoopbackHttpsServer server;
  // "7,8" occurs in no answer below, so reading it back proves that the cache was applied.
  const std::string cache = R"({"base":{"type":"CONFIG","name":"base","params":{"CharacterUnlockDistance":"7,8"}}})";
  struct Case {
    const char* what;
    LoopbackHttpsServer::Response response;
    std::string baseUrl;
    std::string caFile;
    const char* logged;
  };
  const std::string good = server.BaseUrl() + "/v1/abtests/";
  // Each case breaks one thing. The large body is two brackets around 2 MiB of spaces, 2097154
  // bytes of valid JSON, so only its size can be the reason to refuse it; the plain http case uses
  // the port of the running server, so it does not fail for want of a listener.
  const Case cases[] = {
      {"server error", {500, "oops"}, good, server.caFile(), "HTTP 500"},
      {"not found", {404, "[]"}, good, server.caFile(), "HTTP 404"},
      {"certificate from an unknown authority", {200, Body}, good, "", "TLS failure"},
      {"nothing listening",
       {200, Body},
       "https://127.0.0.1:" + std::to_string(QuilloTest::UnusedLoopbackPort()) + "/v1/abtests/",
       "",
       "cannot connect"},
      {"plain http",
       {200, Body},
       "http://127.0.0.1:" + std::to_string(server.port()) + "/v1/abtests/",
       server.caFile(),
       "invalid request"},
      {"body over the limit",
       {200, "[" + std::string(2 * 1024 * 1024, ' ') + "]"},
       good,
       server.caFile(),
       "response too large"},
      {"not JSON", {200, "<html>"}, good, server.caFile(), "cannot be used"},
  };
  for (const Case& c : cases) {
    // A new environment for each case keeps the cache and the preferences of one from reaching the
    // next.
    SdkTestEnvironment local;
    LogCapture caseLog;
    server.Respond(c.response);
    Use(c.baseUrl, c.caFile);
    // Must be in place before the launch, whose failed fetch falls back to it.
    local.WriteDataFile("remoteConfig.json", cache);
    ASSERT_TRUE(::LaunchAndSettle(local)) << c.what;
    EXPECT_TRUE(caseLog.Contains("Fetch KO")) << c.what;
    EXPECT_TRUE(caseLog.Contains(c.logged, "warning")) << c.what << "\n" << caseLog.All();
    // Settled and initialized are different things: the manager has completed, yet reports that it
    // has no fresh answer.
    EXPECT_FALSE(OVRemoteConfigManager::Instance()->IsInitialized()) << c.what;
    EXPECT_EQ(OVRemoteConfig::GetStringValue("CharacterUnlockDistance"), "7,8") << c.what;
    // Compared as text, so even rewriting the same content in another layout would fail.
    EXPECT_EQ(local.ReadDataFile("remoteConfig.json"), cache) << c.what;
  }
}

TEST_F(HttpsFixture, WithoutASigningKeyNothingIsSent) {
  LoopbackHttpsServer server;
  // Server, address and certificate are all good, so the absent key is the only thing that can
  // hold the request back.
  Use(server.BaseUrl() + "/v1/abtests/", server.caFile(), std::nullopt);
  ASSERT_TRUE(LaunchAndSettle());
  EXPECT_TRUE(log.Contains("No signing key is set", "warning"));
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpsFixture, AnAttributionChangeFetchesAgainWithItsQueryAndReportsTheCohort) {
  LoopbackHttpsServer server;
  server.Respond({200, Body});
  Use(server.BaseUrl() + "/v1/abtests/", server.caFile());
  ASSERT_TRUE(LaunchAndSettle());
  // Declared before the subscription that captures it by reference, so the subscription ends
  // first. The same holds for tracked below.
  std::vector<bool> fetched;
  // Subscribed once the launch has settled, so the launch's own fetch is not among the results.
  Engine::ScopedSubscription<bool> onFetched(OVKVRemoteConfigNetworkAttribution::OnDataFetched,
                                             [&](bool ok) { fetched.push_back(ok); });
  std::vector<std::pair<std::string, std::string>> tracked;
  Engine::ScopedSubscription<const std::string&, const std::vector<std::pair<std::string, std::string>>&> onTracked(
      OVAttributionManager::onEventTracked,
      [&](const std::string& token, const std::vector<std::pair<std::string, std::string>>& p) {
        // Keeps the token and only the first parameter, as "name=value", or an empty text if there
        // are none.
        tracked.emplace_back(token, p.empty() ? "" : p[0].first + "=" + p[0].second);
      });

  // Only the first field, the network, is filled in, and it alone ends up in the query.
  OVAttributionManager::onAttributionChanged.Raise({"Organic Search", "", "", "", "", ""});
  ASSERT_TRUE(env.driver().FramesUntil([&] { return !fetched.empty(); }, RoomFrames));
  EXPECT_EQ(fetched, std::vector<bool>{true});
  auto requests = server.requests();
  // The launch's request and the one caused by the attribution change.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].target, "/v1/abtests/com.quillo.golf?network=Organic%20Search");
  // The space is sent as %20, and the signature covers the address with its query in this encoded
  // form; signing the raw text would give another value.
  const std::string address = server.BaseUrl() + "/v1/abtests/com.quillo.golf?network=Organic%20Search";
  EXPECT_EQ(requests[1].Header("Authorization"), "HMAC " + Md5Hex(SigningKey) + " " + HmacBase64(SigningKey, address));
  EXPECT_TRUE(log.Contains("Send current AB Test to Adjust: T"));
  // Exactly one event, carrying the name of the test that the player joined.
  EXPECT_EQ(tracked, (std::vector<std::pair<std::string, std::string>>{{"qgcoh7", "ua_cohort=T"}}));

  // Cleared so that the message looked for below can only come from the second change.
  log.Clear();
  // An attribution without a network still causes a fetch, but to the plain address without a
  // query.
  OVAttributionManager::onAttributionChanged.Raise({});
  ASSERT_TRUE(env.driver().FramesUntil([&] { return fetched.size() == 2; }, RoomFrames));
  EXPECT_TRUE(log.Contains("No network info"));
  EXPECT_EQ(server.requests().back().target, "/v1/abtests/com.quillo.golf");
}
