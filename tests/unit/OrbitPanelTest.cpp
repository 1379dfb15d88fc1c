// The orbit panel and the new world popup through the real screens.
#include "CollectionTestSupport.h"

#include "engine/localization/Localization.h"

#include <gtest/gtest.h>

namespace CollectionTest {
namespace {

struct OrbitPanelTest : CollectionFixture {};

TEST_F(OrbitPanelTest, StayAndGoEachReachTheSceneManagerOnceEvenWhenBothAreTapped) {
  struct Row {
    const char* first;
    const char* second;
    const char* call;
    const char* other;
  } rows[] = {
      {"OrbitNextWorldButton", "OrbitCurrentWorldButton", "OnNextWorld", "OnWorldStay"},
      {"OrbitCurrentWorldButton", "OrbitNextWorldButton", "OnWorldStay", "OnNextWorld"},
  };
  Start();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.first);
    main->calls.clear();
    ui->OpenPanel<OrbitPanel>(true, false);
    driver.Seconds(2.1); // the card spins in and the sun-burst opens
    ASSERT_TRUE(orbit->buttonsInteractable());
    const auto first = Quillo::UI::FindVisibleControl(driver.app(), row.first);
    const auto second = Quillo::UI::FindVisibleControl(driver.app(), row.second);
    ASSERT_TRUE(first && second);
    // Both in one frame, then the other again during the closing scale.
    driver.PointerDown(*first, 0);
    driver.PointerDown(*second, 1);
    driver.Frames(1);
    driver.PointerUp(*first, 0);
    driver.PointerUp(*second, 1);
    driver.Frames(1);
    EXPECT_FALSE(orbit->buttonsInteractable());
    driver.Tap(*second);
    driver.Seconds(0.4);
    EXPECT_EQ(Count(row.call) + Count(row.other), 1);
    ui->Back(); // the scene manager closes the panel on its own routine; the test's root takes over
    ui->ClosePanel<OrbitPanel>();
    driver.Frames(1);
  }
}

TEST_F(OrbitPanelTest, TheBackKeyNeverLeavesTheOrbitPanel) {
  Start();
  ui->OpenPanel<OrbitPanel>(true, false);
  driver.Seconds(0.5);
  driver.Back();
  driver.Frames(2);
  EXPECT_EQ(CurrentName(), "OrbitPanel");
  driver.Seconds(2);
  driver.Back();
  driver.Frames(2);
  EXPECT_EQ(CurrentName(), "OrbitPanel");
  EXPECT_TRUE(orbit->gameObject().activeSelf());
  EXPECT_FALSE(main->Called("OnWorldStay"));
  EXPECT_FALSE(main->Called("OnNextWorld"));
}

TEST_F(OrbitPanelTest, TheNewWorldPopupShrinksAwayAndThenReportsItsClosingOnce) {
  Start();
  int closed = 0;
  newWorld->onPopupClosed.Subscribe([&closed](Quillo::UI::AUIPopup*) { ++closed; });
  main->OpenPopupNamed("NewWorldPopup");
  driver.Seconds(0.5);
  ASSERT_EQ(ActiveName(), "NewWorldPopup");
  ASSERT_TRUE(TapControl("NewWorldCloseButton"));
  EXPECT_EQ(ActiveName(), "NewWorldPopup"); // shrinking
  newWorld->OnCloseButtonPressed();         // a second tap during the shrink
  driver.Seconds(0.3);
  EXPECT_EQ(ActiveName(), "");
  EXPECT_EQ(closed, 1);
}

// The orbit buttons and the new world popup name the worlds through their catalogue names: each must be a term
// with a text in every language of the table, or the player reads the bare key.
TEST_F(OrbitPanelTest, EveryWorldHasANameInEveryLanguage) {
  Engine::Localization& terms = Engine::Localization::Shared();
  ASSERT_FALSE(assets->planets.empty());
  ASSERT_FALSE(terms.languages().empty());
  for (const auto& planet : assets->planets)
    for (const std::string& language : terms.languages()) {
      const auto text = terms.GetTranslation(planet.name, language);
      EXPECT_TRUE(text && !text->empty() && *text != planet.name) << planet.name << " in " << language;
    }
}

} // namespace
} // namespace CollectionTest
