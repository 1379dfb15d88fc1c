/*
 * Checks the settings read from a JSON file, all through one shared object. Loading replaces the
 * old values, then tells the subscribers, and does both even when the file is missing or broken,
 * so getters fall back to the default passed by the caller. Refresh reads again from the path last
 * given to LoadFile.
 */
#include "engine/platform/Files.h"
#include "engine/platform/RemoteSettings.h"

#include "unit/PlatformTempFolder.h"

#include <gtest/gtest.h>

using Engine::RemoteSettings;

namespace {

class PlatformRemoteSettings : public ::testing::Test {
protected:
  // The settings object outlives each test, so its values would leak into the next one. Handlers
  // capture locals of the test body and must not stay subscribed either.
  void TearDown() override {
    settings.Reset();
    settings.onUpdated.Clear();
  }
  RemoteSettings& settings = RemoteSettings::Shared();
  PlatformTest::TempFolder folder;
  std::string path = folder.File("remoteSettings.json");
};

TEST_F(PlatformRemoteSettings, TypedValuesFromTheFile) {
  ASSERT_TRUE(Engine::Files::WriteAtomically(
      path, R"({"OfflineEarningNotificationTime": 24, "ratio": 0.75, "on": true, "name": "spring",
                "asText": "12", "off": "false", "obj": {"a": 1}})"));
  settings.LoadFile(path);
  EXPECT_TRUE(settings.HasKey("OfflineEarningNotificationTime"));
  EXPECT_EQ(settings.GetInt("OfflineEarningNotificationTime", 48), 24);
  EXPECT_FLOAT_EQ(settings.GetFloat("ratio"), 0.75f);
  EXPECT_TRUE(settings.GetBool("on"));
  EXPECT_EQ(settings.GetString("name"), "spring");
  EXPECT_EQ(settings.GetInt("asText"), 12) << "numbers sent as text are numbers";
  // The default is the opposite of the stored text, so false can only come from reading "false" as
  // a boolean.
  EXPECT_FALSE(settings.GetBool("off", true));
  // Values of the wrong shape fall back to the caller's default.
  EXPECT_EQ(settings.GetInt("name", 48), 48);
  EXPECT_EQ(settings.GetInt("obj", 3), 3);
  EXPECT_EQ(settings.GetString("obj", "d"), "d");
  EXPECT_FALSE(settings.HasKey("absent"));
  EXPECT_EQ(settings.GetInt("absent", 48), 48);
}

TEST_F(PlatformRemoteSettings, MissingOrBrokenFileGivesDefaultsAndStillNotifies) {
  // The null entry means no file at all, while the empty string makes a file of zero bytes. "[24]"
  // is valid JSON but not an object.
  const char* contents[] = {nullptr, "{\"OfflineEarningNotificationTime\": ", "[24]", ""};
  for (const char* content : contents) {
    SCOPED_TRACE(content ? content : "<no file>");
    PlatformTest::TempFolder dir;
    std::string file = dir.File("remoteSettings.json");
    if (content) {
      ASSERT_TRUE(Engine::Files::WriteAtomically(file, content));
    }
    settings.Set("OfflineEarningNotificationTime", "5"); // left over from before: must not survive
    int updates = 0;
    // Subscribing after Set keeps any notice from that call out of the count.
    auto handle = settings.onUpdated.Subscribe([&] { ++updates; });
    settings.LoadFile(file);
    // The handler refers to a counter that lives for one pass of the loop, so it is removed before
    // the next pass.
    settings.onUpdated.Unsubscribe(handle);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(settings.HasKey("OfflineEarningNotificationTime"));
    EXPECT_EQ(settings.GetInt("OfflineEarningNotificationTime", 48), 48);
  }
}

TEST_F(PlatformRemoteSettings, RefreshRereadsTheFile) {
  ASSERT_TRUE(Engine::Files::WriteAtomically(path, R"({"ShowUpgrade": false})"));
  settings.LoadFile(path);
  EXPECT_FALSE(settings.GetBool("ShowUpgrade", true));
  ASSERT_TRUE(Engine::Files::WriteAtomically(path, R"({"ShowUpgrade": true})"));
  bool seenInHandler = false;
  // Subscribed after the first load, so only the refresh can set the flag.
  settings.onUpdated.Subscribe([&] { seenInHandler = settings.GetBool("ShowUpgrade"); });
  settings.Refresh();
  EXPECT_TRUE(seenInHandler) << "handlers see the new values";
}

// Quoted text loses its quotes, text that is not JSON is kept whole, and 48 can be read both as a
// number and as text.
TEST_F(PlatformRemoteSettings, SetTakesJsonTextOrPlainText) {
  settings.Set("n", "48");
  settings.Set("s", "\"quoted\"");
  settings.Set("plain", "not json");
  EXPECT_EQ(settings.GetInt("n"), 48);
  EXPECT_EQ(settings.GetString("n"), "48");
  EXPECT_EQ(settings.GetString("s"), "quoted");
  EXPECT_EQ(settings.GetString("plain"), "not json");
}

} // namespace
