// Bad input around the system's screens, one case per row: clocks moved back and forward around the gift
// wheel and the offline earnings, an absence past the cap, collecting twice, a rating answered by closing the
// window, malformed "app_version" values and a connection check that never answers.
#include "ScreensTestSupport.h"
#include "support/LogCapture.h"

#include "engine/core/GameObject.h"
#include "screens/system/GiftWheelPanel.h"
#include "screens/system/OfflineEarningPopup.h"
#include "screens/system/QuietPopups.h"
#include "screens/system/RatingPopup.h"
#include "screens/system/SystemScreens.h"
#include "sdk/QP_QuietObject.h"
#include "ui/PushButton.h"
#include "ui/UICurrencyUpdater.h"

#include <limits>

namespace {

using namespace ScreensTest;
using namespace Quillo::Screens;

class TestRootPanel final : public UI::AUIPanel {};

struct BadInputFixture : ScreensFixture {
  void TestBody() override {}
  void SetUp() override {
    ScreensFixture::SetUp();
    Engine::Preferences::SetShared(prefs.get());
    OfflineEarningFlags::oeNeedToBeClaimed = false;
    OfflineEarningFlags::canTakeOfflineEarning = true;
    config->game.upgradeBasePrice = 1000;
    config->game.upgradePriceMultiplier = 1;
    panels.push_back(&scene().CreateObject("Root", &canvas->transform()).AddComponent<TestRootPanel>());
    auto b = build();
    BuildSystemScreens(b);
    Register();
  }
  void TearDown() override {
    Engine::Preferences::SetShared(nullptr);
    ScreensFixture::TearDown();
  }
  GiftWheelPanel& Wheel() { return *ui->GetPanel<GiftWheelPanel>(); }
  OfflineEarningPopup& Offline() { return *ui->GetPopup<OfflineEarningPopup>(); }
  bool WheelReady() { return Wheel().m_spinButton->isInteractable() && !Wheel().m_wheelHide->activeSelf(); }
  void OpenWheel() {
    main->OpenPanelNamed(ScreenNames::GiftWheelPanel);
    driver.Frames(2);
  }
  void OpenOffline(std::int64_t away) {
    datas->SetLastApplicationQuitTime(static_cast<std::uint32_t>(static_cast<std::int64_t>(main->utcNow) - away));
    main->OpenPopupNamed(ScreenNames::OfflineEarningPopup);
    driver.Frames(2);
  }
};

struct BadCase {
  const char* name;
  std::function<void(BadInputFixture&)> run;
};

TEST(SystemBadInput, EveryRowStaysSafe) {
  const BadCase cases[] = {
      {"wheel: clock set back a year before the last gift gives no spin",
       [](BadInputFixture& f) {
         f.datas->SetLastFreeGiftTime(f.main->utcNow + 365u * 86400u);
         f.OpenWheel();
         EXPECT_FALSE(f.WheelReady());
         EXPECT_LE(FreeGiftRemainingSeconds(f.datas->lastFreeGiftTime(), f.main->utcNow), 1800);
         f.main->utcNow += 1799;
         f.driver.Seconds(1.2);
         EXPECT_FALSE(f.WheelReady()) << "the wait counts from when the clock was seen";
       }},
      {"wheel: clock moved forward a day readies the spin once",
       [](BadInputFixture& f) {
         f.datas->SetLastFreeGiftTime(f.main->utcNow);
         f.OpenWheel();
         EXPECT_FALSE(f.WheelReady());
         f.main->utcNow += 86400;
         f.driver.Seconds(1.2);
         EXPECT_TRUE(f.WheelReady());
         f.Wheel().drawSegment = [] { return 0; };
         ASSERT_TRUE(f.TapControl("GiftWheelSpinButton"));
         f.driver.Seconds(3.3);
         EXPECT_EQ(f.datas->lastFreeGiftTime(), f.main->utcNow);
         EXPECT_FALSE(f.TapControl("GiftWheelSpinButton")) << "no second spin from the same wait";
       }},
      {"offline: a clock set back shows nothing and pays nothing",
       [](BadInputFixture& f) {
         f.OpenOffline(-7200);
         f.driver.Frames(3);
         EXPECT_FALSE(f.Offline().gameObject().activeSelf());
         EXPECT_EQ(f.main->coinsAdded, 0u);
         EXPECT_FALSE(OfflineEarningFlags::oeNeedToBeClaimed);
       }},
      {"offline: an absence of a thousand hours pays the 48 h cap",
       [](BadInputFixture& f) {
         f.OpenOffline(1000LL * 3600);
         EXPECT_EQ(f.Offline().coinGain(), 5760u);
       }},
      {"offline: collecting twice and tripling after collecting pay once",
       [](BadInputFixture& f) {
         f.OpenOffline(3 * 3600);
         f.driver.Seconds(3.2);
         ASSERT_TRUE(f.TapControl("OfflineEarningCollectButton"));
         f.TapControl("OfflineEarningCollectButton");
         f.TapControl("OfflineEarningTripleButton");
         f.driver.Seconds(2.5);
         EXPECT_EQ(f.main->coinsAdded, 360u);
       }},
      {"rating: the window closing on the question is a later, not an answer",
       [](BadInputFixture& f) {
         f.main->OpenPopupNamed(ScreenNames::RatingPopup);
         f.driver.Frames(2);
         Engine::GameObject::Destroy(&f.ui->GetPopup<RatingPopup>()->gameObject());
         f.driver.Frames(1);
         EXPECT_EQ(RatingPrompt::state(), RatingPrompt::State::Later);
       }},
      {"update: blank, broken and non-numeric app_version values ask nothing",
       [](BadInputFixture& f) {
         for (const char* bad : {"", "  ", "1..2", "1.x", "x", "-3", "1.4.", "NaN"}) {
           QuilloTest::LogCapture log;
           auto* quiet = Orvane::QP_QuietObject::FindOrCreate();
           quiet->SetApplicationVersion("1.0");
           quiet->Init(false, true, bad);
           EXPECT_FALSE(quiet->updatePopupOpen()) << "'" << bad << "'";
           EXPECT_TRUE(log.Contains("is not a version", "warning")) << "'" << bad << "' " << log.All();
           Engine::GameObject::Destroy(&quiet->gameObject());
           f.driver.Frames(1);
         }
       }},
      {"update: a huge app_version is a newer version, not an overflow",
       [](BadInputFixture& f) {
         auto* quiet = Orvane::QP_QuietObject::FindOrCreate();
         quiet->Init(false, true, "184467440737095516161844674407370955161");
         f.driver.Frames(2);
         EXPECT_TRUE(quiet->updatePopupOpen());
         EXPECT_EQ(f.ui->activePopup(), f.ui->GetPopup<Quillo::Screens::ForceUpdatePopup>()) << "the screens put it up";
       }},
      {"connection: a check that never answers fails after 5 s, and twice opens the popup",
       [](BadInputFixture& f) {
         auto* quiet = Orvane::QP_QuietObject::FindOrCreate();
         quiet->check_internet_each_5sc = false;
         quiet->checker = [](std::function<void(bool)>) {}; // hangs
         quiet->Init(true, false, "0");
         f.driver.Seconds(9.8);
         EXPECT_FALSE(quiet->internetPopupOpen());
         EXPECT_EQ(quiet->checksStarted(), 1);
         f.driver.Seconds(5.5);
         EXPECT_EQ(quiet->checksStarted(), 2);
         EXPECT_TRUE(quiet->internetPopupOpen());
         f.driver.Frames(2);
         EXPECT_EQ(f.ui->activePopup(), f.ui->GetPopup<Quillo::Screens::ConnectivityPopup>());
       }},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    BadInputFixture f;
    f.SetUp();
    c.run(f);
    if (auto* quiet = Orvane::QP_QuietObject::instance()) Engine::GameObject::Destroy(&quiet->gameObject());
    f.driver.Frames(1);
    f.TearDown();
  }
}

} // namespace
