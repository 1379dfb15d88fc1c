// Font sizes that follow the screen's shape: the small size on tall screens, the big one from 1.5 times wider
// than tall.
#include "UITestSupport.h"

#include "engine/ui/Text.h"
#include "screens/endgame/TextResizer.h"

#include <gtest/gtest.h>

namespace {

using Quillo::Scene::MainScene::UI::TextResizer;

struct TextResizerTest : UITest::UIFixture {};

TEST_F(TextResizerTest, TallScreensTakeTheSmallSizeAndWideOnesTheBig) {
  auto& plain = Box("Plain", 0, 0, 400, 100).AddComponent<Engine::UI::Text>("Collect");
  auto& fitted = Box("Fitted", 0, 200, 400, 100).AddComponent<Engine::UI::Text>("Einsammeln");
  fitted.SetBestFit(true, 10, 40);
  TextResizer resizer{{&plain, &fitted}, 72, 60};
  struct Case {
    float width, height;
    int size;
  } cases[] = {
      {1080, 1920, 60}, {540, 960, 60},   {1280, 720, 72}, {1500, 1000, 72},
      {1499, 1000, 60}, {1920, 1080, 72}, {800, 0, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    EXPECT_EQ(resizer.SizeFor({c.width, c.height}), c.size);
    resizer.Resize({c.width, c.height});
    EXPECT_EQ(plain.fontSize(), c.size);
    EXPECT_EQ(fitted.fontSize(), c.size);
    Frame();
    EXPECT_LE(fitted.appliedFontSize(), c.size) << "a fitted text grows no larger than the chosen size";
  }
}

TEST_F(TextResizerTest, ResizeReadsTheRunningScreenAndSkipsTextsThatAreGone) {
  auto& kept = Box("Kept", 0, 0, 400, 100).AddComponent<Engine::UI::Text>("x3");
  Engine::GameObject& goneObject = Box("Gone", 0, 200, 400, 100);
  auto& gone = goneObject.AddComponent<Engine::UI::Text>("bye");
  TextResizer resizer{{&gone, &kept}, 80, 50};
  Engine::GameObject::Destroy(&goneObject);
  Frame();
  resizer.Resize(); // the 1080 x 1920 test screen
  EXPECT_EQ(kept.fontSize(), 50);
  driver.app().SetScreenSize(1280, 720);
  resizer.Resize();
  EXPECT_EQ(kept.fontSize(), 80);
}

} // namespace
