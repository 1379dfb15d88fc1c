// The character unlock popup after a goal, through the real screens.
#include "CollectionTestSupport.h"

#include <gtest/gtest.h>

namespace CollectionTest {
namespace {

struct CharacterUnlockTest : CollectionFixture {
  // What the end-of-game panel does after a goal unlocked golfer `id`.
  void PresentUnlock(int id) {
    if (id >= 0) datas->UnlockCharacter(id);
    main->OpenPopupNamed("CharacterUnlockPopup");
    unlock->AnimateSlide(id);
    driver.Frames(2);
  }
};

TEST_F(CharacterUnlockTest, TheBackKeyWaitsForTheSlideAndTheNewGolferCanBeChosen) {
  Start();
  PresentUnlock(6);
  EXPECT_EQ(unlock->presented(), 6);
  EXPECT_FALSE(unlock->IsClosable());
  driver.Back();
  driver.Frames(2);
  EXPECT_EQ(ActiveName(), "CharacterUnlockPopup"); // the 2 s slide is still running
  driver.Seconds(0.3);
  EXPECT_FALSE(unlock->wordShown().empty()); // "New golfer!" spells itself in
  driver.Seconds(2);
  EXPECT_TRUE(unlock->animationComplete());
  EXPECT_EQ(unlock->wordShown(), Quillo::Scene::MainScene::UI::CollectionWidgets::Term("new_character"));
  // The strip has stopped on the new golfer.
  EXPECT_NEAR(unlock->stripX(), -420.0f * 5, 1.0f); // golfers 1 to 5 are before it on the strip
  ASSERT_TRUE(TapControl("ChooseGolferButton"));
  EXPECT_EQ(datas->selectedCharacterId(), 6);
  EXPECT_EQ(datas->selectedCharacterType(), 0);
  EXPECT_TRUE(main->Called("UpdateGolfer"));
  EXPECT_EQ(ActiveName(), "");
}

TEST_F(CharacterUnlockTest, KeepingTheGolferOrAnUnknownIdChangesNothing) {
  struct Row {
    int id;
    const char* button;
    bool slides;
  } rows[] = {{4, "KeepGolferButton", true}, {-1, "ChooseGolferButton", false}, {0, "ChooseGolferButton", false}};
  Start();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    main->calls.clear();
    PresentUnlock(row.id);
    // No preview (none left, or a golfer the player had before this scene): no slide, closable at once.
    EXPECT_EQ(unlock->IsClosable(), !row.slides);
    driver.Seconds(2.2);
    ASSERT_TRUE(TapControl(row.button));
    EXPECT_EQ(datas->selectedCharacterId(), 0);
    EXPECT_FALSE(main->Called("UpdateGolfer"));
    EXPECT_EQ(ActiveName(), "");
  }
}

TEST_F(CharacterUnlockTest, AGolferPresentedOnceLeavesTheStrip) {
  Start();
  ASSERT_TRUE(unlock->HasPreview(3));
  ASSERT_TRUE(unlock->HasPreview(8));
  PresentUnlock(3);
  driver.Seconds(2.2);
  ASSERT_TRUE(TapControl("KeepGolferButton"));
  driver.Frames(1);
  EXPECT_FALSE(unlock->HasPreview(3));
  PresentUnlock(8);
  driver.Seconds(2.2);
  EXPECT_NEAR(unlock->stripX(), -420.0f * 7, 1.0f); // golfer 3's place stays empty on the strip
  ASSERT_TRUE(TapControl("ChooseGolferButton"));
  driver.Frames(1);
  EXPECT_FALSE(unlock->HasPreview(8));
  EXPECT_TRUE(unlock->HasPreview(2));
  EXPECT_EQ(datas->selectedCharacterId(), 8);
}

} // namespace
} // namespace CollectionTest
