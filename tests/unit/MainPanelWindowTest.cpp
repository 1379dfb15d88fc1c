// The real main scene's screens in windows of other shapes than the portrait reference: every control a player
// can see lies wholly inside the window, whether it is a tall phone, the reference shape or a landscape window.
#include "MainSceneTestSupport.h"

#include "screens/system/OfflineEarningPopup.h"

#include <gtest/gtest.h>

#include <string>

namespace MainSceneTest {
namespace {

struct WindowRow {
  const char* what;
  int width, height;
};

class MainPanelWindowTest : public MainSceneFixture, public ::testing::WithParamInterface<WindowRow> {
public:
  void Prepare() override { driver.app().SetScreenSize(GetParam().width, GetParam().height); }

  // Cards in the club house's scrolling grids may lie past its viewport (they are clipped there, and scroll in).
  static bool Scrolls(const std::string& name) {
    for (const char* prefix :
         {"GolferCard", "PremiumGolferCard", "InstagramGolferCard", "BallCard", "WorldCard", "SoonWorldCard"})
      if (name.rfind(prefix, 0) == 0) return true;
    return false;
  }

  void ExpectEveryControlInside(const std::string& screen) {
    const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
    const nlohmann::json dump = UI::BuildUIDump(driver.app());
    int checked = 0;
    for (const auto& c : dump.at("controls")) {
      const std::string name = c.at("name");
      if (Scrolls(name)) continue;
      const auto& r = c.at("rect");
      const float x = r.at("x"), y = r.at("y"), cw = r.at("width"), ch = r.at("height");
      EXPECT_TRUE(x >= -1 && y >= -1 && x + cw <= w + 1 && y + ch <= h + 1)
          << screen << ": " << name << " at " << x << "," << y << " size " << cw << "x" << ch;
      ++checked;
    }
    EXPECT_GT(checked, 0) << screen << " shows no control";
  }
};

TEST_P(MainPanelWindowTest, EveryScreensControlsLieInsideTheWindow) {
  Seconds(1);
  ExpectEveryControlInside("MainPanel");
  for (const char* panel : {"SettingsPanel", "ClubHousePanel", "GiftWheelPanel", "ShopPanel"}) {
    SCOPED_TRACE(panel);
    UI::AUIPanel* opened = main->OpenPanelNamed(panel);
    ASSERT_NE(opened, nullptr);
    Seconds(1.5);
    ExpectEveryControlInside(panel);
    ui().ClosePanel(std::type_index(typeid(*opened)));
    Seconds(0.5);
  }
  for (const char* popup : {"LeaveGamePopup", "RatingPopup"}) {
    SCOPED_TRACE(popup);
    ASSERT_NE(main->OpenPopupNamed(popup), nullptr);
    Seconds(1);
    ExpectEveryControlInside(popup);
    ui().CloseActivePopup(true);
    Seconds(0.5);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, MainPanelWindowTest,
                         ::testing::Values(WindowRow{"phone at the reference shape", 540, 960},
                                           WindowRow{"tall phone", 720, 1560}, WindowRow{"landscape window", 1280, 720},
                                           WindowRow{"wide full screen", 1920, 1080}),
                         RowName<WindowRow>);

// A popup that opens while a panel is up lies over it and takes the taps, whichever screen was built first: the
// offline earnings met on coming back to the settings panel are collected with the popup's own button.
struct PopupOverPanelTest : MainSceneFixture {};

TEST_F(PopupOverPanelTest, APopupOpenedOverTheSettingsTakesTheTap) {
  Seconds(1);
  ASSERT_NE(main->OpenPanelNamed("SettingsPanel"), nullptr);
  Seconds(1);
  auto* popup = dynamic_cast<Screens::OfflineEarningPopup*>(main->PopupNamed("OfflineEarningPopup"));
  ASSERT_NE(popup, nullptr);
  popup->SetEarning(500);
  ASSERT_NE(main->OpenPopupNamed("OfflineEarningPopup"), nullptr);
  Seconds(1.5);
  ASSERT_TRUE(Visible("OfflineEarningCollectButton"));
  ASSERT_TRUE(TapControl("OfflineEarningCollectButton"));
  Seconds(0.5);
  EXPECT_TRUE(popup->hasCollectCoins()) << "the tap went to the panel under the popup";
}

} // namespace
} // namespace MainSceneTest
