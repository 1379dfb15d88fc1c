// The real game binary played by scripts through the system's screens (tests/data/system-tour.txt and
// system-restart.txt): the gift wheel's free spin and its gift, the shop, the settings with a switch that stays
// as the player left it after a restart, the language popup, the leave-game question on back at the root, and
// the forced-update popup that the remote switches open when they name a newer version, with the connection
// check answered by a local HTTPS server.
#include "ScriptRunSupport.h"
#include "sdk/QP_QuietObject.h"
#include "support/LoopbackHttpsServer.h"

namespace {

using ScriptRunSupport::Control;
using ScriptRunSupport::Dump;
using ScriptRunSupport::Field;

std::string TextOf(const nlohmann::json& dump, const std::string& name) {
  const nlohmann::json control = Control(dump, name);
  return control.is_null() ? std::string("(not shown)") : control.at("text").get<std::string>();
}

TEST(SystemScript, EveryScreenOfTheMainPanelASettingThatSurvivesARestartAndTheForcedUpdate) {
  PlatformTest::TempFolder folder;
  const std::string data = folder.File("data");
  ASSERT_EQ(ScriptRunSupport::RunScript(folder, data, "system-tour.txt", "--frames 1600"), 0);

  // A first start is a new day: the daily gift is granted with its popup.
  const auto daily = Dump(folder.File("daily.json"));
  EXPECT_EQ(Field(daily, "activePopup"), "DailyGiftPopup") << daily.dump();
  EXPECT_EQ(daily.at("balances").at("diamonds"), 100);
  EXPECT_EQ(daily.at("balances").at("coins"), 10000);

  // The wheel: a free spin on a first start, its gift paid once it stops, the next spin half an hour away.
  const auto wheel = Dump(folder.File("wheel.json"));
  EXPECT_EQ(Field(wheel, "currentPanel"), "GiftWheelPanel") << wheel.dump();
  EXPECT_FALSE(Control(wheel, "GiftWheelSpinButton").is_null());
  EXPECT_FALSE(Control(wheel, "GiftWheelOdds").is_null()) << "the chances are on the wheel";
  const auto collected = Dump(folder.File("collected.json"));
  const std::string won = TextOf(collected, "GiftWheelWonGiftText");
  bool aSegment = false;
  for (int i = 0; i < 8; ++i)
    aSegment = aSegment || won == TextOf(collected, "GiftWheelSegment" + std::to_string(i) + "Text");
  EXPECT_TRUE(aSegment) << "the gift shown is one of the wheel's: " << won;
  const auto& before = wheel.at("balances");
  const auto& after = collected.at("balances");
  int balls = 0;
  ScriptRunSupport::EditPlayer(data, [&](Quillo::GameDatas& player) {
    for (int id = 1; id < 6; ++id)
      balls += player.GetBallCount(id);
  });
  EXPECT_TRUE(after.at("coins") > before.at("coins") || after.at("diamonds") > before.at("diamonds") || balls > 0)
      << "the gift was paid: " << collected.dump();
  const std::string countdown = TextOf(Dump(folder.File("stayed.json")), "FreeGiftButton");
  EXPECT_TRUE(countdown == "00:30" || countdown == "00:29") << countdown; // on the wall clock's seconds

  EXPECT_EQ(Field(Dump(folder.File("shop.json")), "currentPanel"), "ShopPanel");

  // Settings: the sound and vibration switches flip; the language popup opens over them.
  const auto settings = Dump(folder.File("settings.json"));
  EXPECT_EQ(Field(settings, "currentPanel"), "SettingsPanel") << settings.dump();
  const auto toggled = Dump(folder.File("toggled.json"));
  const std::string soundOn = TextOf(settings, "SettingsSoundButton");
  const std::string soundOff = TextOf(toggled, "SettingsSoundButton");
  const std::string vibrationOn = TextOf(settings, "SettingsVibrationButton");
  EXPECT_NE(soundOn, soundOff);
  EXPECT_NE(vibrationOn, TextOf(toggled, "SettingsVibrationButton"));
  const auto language = Dump(folder.File("language.json"));
  EXPECT_EQ(Field(language, "activePopup"), "LanguagePopup") << language.dump();
  EXPECT_FALSE(Control(language, "LanguageButtonJapanese").is_null());

  // Back at the root: the leave-game question, declined.
  const auto leave = Dump(folder.File("leave.json"));
  EXPECT_EQ(Field(leave, "activePopup"), "LeaveGamePopup") << leave.dump();
  const auto stayed = Dump(folder.File("stayed.json"));
  EXPECT_TRUE(Field(stayed, "activePopup").empty()) << stayed.dump();
  EXPECT_EQ(Field(stayed, "currentPanel"), "FakeMainPanel");

  // A restart on the same folder: the sound stays off as the player left it; vibration, never stored, is on again.
  ASSERT_EQ(ScriptRunSupport::RunScript(folder, data, "system-restart.txt", "--frames 300"), 0);
  const auto restarted = Dump(folder.File("restarted.json"));
  EXPECT_EQ(Field(restarted, "currentPanel"), "SettingsPanel") << restarted.dump();
  EXPECT_EQ(TextOf(restarted, "SettingsSoundButton"), soundOff);
  EXPECT_EQ(TextOf(restarted, "SettingsVibrationButton"), vibrationOn);

  // The remote switches (the analytics service's configuration, kept in the data folder) turn on the update
  // check with a version newer than this build, and the connection check, pointed at a local HTTPS server (the
  // run trusts its authority): the update popup blocks the game, and the checks reach the server.
  QuilloTest::LoopbackHttpsServer server;
  ASSERT_TRUE(server.running());
  server.Respond({200, "ok", false});
  const std::string local = server.BaseUrl() + "/";
  ASSERT_TRUE(Engine::Files::WriteAtomically(
      data + "/analyticsRemoteConfig.json",
      R"({"use_force_update": true, "app_version": "99.0", "use_force_internet": true})"));
  {
    Engine::Preferences prefs(data + "/prefs.json");
    prefs.SetString(Orvane::QP_QuietObject::CheckAddressKey, local);
    prefs.SetString(Orvane::QP_QuietObject::StoreAddressKey, local + "store");
    prefs.Save();
  }
  const int code = ScriptRunSupport::RunScript(
      folder, data, "system-restart.txt", "--ca-file " + ScriptRunSupport::Quoted(server.caFile()) + " --frames 720");
  ASSERT_EQ(code, 0);
  const auto update = Dump(folder.File("restarted.json"));
  EXPECT_EQ(Field(update, "activePopup"), "ForceUpdatePopup") << update.dump();
  EXPECT_FALSE(Control(update, "ForceUpdateStoreButton").is_null()) << update.dump();
  EXPECT_FALSE(server.requests().empty()) << "the connection check reached the local server";
}

} // namespace
