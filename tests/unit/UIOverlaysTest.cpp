// The loading screen with its splash, the black screen, and the push button's analytics event.
#include "UIFrameworkSupport.h"

#include "data/GameConfig.h"
#include "support/SdkTestEnvironment.h"
#include "ui/ScreenOverlays.h"
#include "ui/UIAbTest.h"
#include "ui/UIDump.h"

namespace UIFrameworkTest {
namespace {

// The first Create sets the splash duration to 1 s. The second asks for 5 s but gets the same
// object back, and the splash being gone 1.4 s later shows that the 5 s did not take over.
TEST_F(FrameworkFixture, SplashStaysItsDurationThenFadesAndTheLoadingScreenHides) {
  LoadingScreen& screen = LoadingScreen::Create(scene(), 1.0f);
  EXPECT_EQ(&LoadingScreen::Create(scene(), 5.0f), &screen) << "one loading screen";
  EXPECT_FALSE(LoadingScreen::IsShowing()) << "it starts hidden";
  LoadingScreen::ShowSplashScreen();
  LoadingScreen::Show("LOADING");
  EXPECT_TRUE(LoadingScreen::IsShowing());
  EXPECT_EQ(screen.loadingText()->text(), "LOADING");
  // Hide changes nothing visible while the splash is up, and the test makes no second call before
  // it expects the loading screen to be gone.
  LoadingScreen::Hide();
  EXPECT_TRUE(LoadingScreen::IsShowing()) << "not hidden while the splash shows";
  LoadingScreen::HideSplashScreen();
  // 0.8 s is short of the 1 s duration, so even after HideSplashScreen the splash has to be
  // showing still.
  driver.Seconds(0.8);
  EXPECT_TRUE(LoadingScreen::IsSplashShowing());
  EXPECT_TRUE(BuildUIDump(driver.app())["splashScreen"].get<bool>());
  driver.Seconds(0.6); // past its second, and the 0.2 s fade
  EXPECT_FALSE(LoadingScreen::IsSplashShowing());
  EXPECT_FALSE(LoadingScreen::IsShowing());
  LoadingScreen::Show("LOADING");
  EXPECT_TRUE(BuildUIDump(driver.app())["loadingScreen"].get<bool>());
  LoadingScreen::Hide();
  EXPECT_FALSE(LoadingScreen::IsShowing());
}

TEST_F(FrameworkFixture, BlackScreenRunsItsCallbackOnceWhenBlack) {
  BlackScreen::Create(scene());
  EXPECT_FALSE(BlackScreen::IsShowing());
  int done = 0;
  BlackScreen::Show(0.3f, [&] { ++done; });
  EXPECT_TRUE(BlackScreen::IsShowing());
  // Half of the 0.3 s fade has passed, so the callback must not have run. The next 0.3 s bring the
  // total to 0.45 s, past the end.
  driver.Seconds(0.15);
  EXPECT_EQ(done, 0);
  driver.Seconds(0.3);
  EXPECT_EQ(done, 1);
  // No callback is given this time, so a count that stays at 1 shows that the first one is not
  // kept for later fades.
  BlackScreen::Show(0.1f);
  driver.Seconds(0.3);
  EXPECT_EQ(done, 1) << "the callback ran once and was cleared";
  BlackScreen::Hide(0.2f);
  EXPECT_TRUE(BlackScreen::IsShowing()) << "still fading";
  driver.Seconds(0.3);
  EXPECT_FALSE(BlackScreen::IsShowing());
}

TEST(PushButtonAnalytics, AClickSendsTheObjectsClickedEvent) {
  QuilloTest::SdkTestEnvironment env;
  Engine::Testing::HeadlessDriver& driver = env.Launch();
  driver.Frames(1);
  Engine::Scene& scene = driver.scene();
  auto& canvas = scene.CreateObject("Canvas").AddComponent<Engine::UI::Canvas>();
  GameObject& go = scene.CreateObject("PlayButton", &canvas.transform());
  Engine::UI::RectTransform::Of(go).SetSizeDelta({300, 120});
  auto& image = go.AddComponent<Engine::UI::Image>();
  auto& button = go.AddComponent<PushButton>();
  button.SetParts(&image, nullptr);
  driver.Frames(1);
  driver.Tap(Engine::UI::RectTransform::Of(go).PointerPosition());
  // The event is named after the GameObject, so renaming the object changes what analytics
  // receives. The size check has to stop the test on failure because events[0] is read next.
  const auto events = env.DesignEvents("PlayButton clicked");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["fields"]["value"], 0);
  // A click the button refuses sends nothing.
  button.SetInteractable(false);
  // The first event is still in the list, so a total of 1 means that this tap added nothing.
  driver.Tap(Engine::UI::RectTransform::Of(go).PointerPosition());
  EXPECT_EQ(env.DesignEvents("PlayButton clicked").size(), 1u);
}

} // namespace
} // namespace UIFrameworkTest

namespace UIFrameworkTest {
namespace {

TEST_F(FrameworkFixture, AbTestSwapsTheVideoIconsOnlyWhenTheSettingAsks) {
  // With false, the comparisons below require that neither icon has the new name; with true, that
  // both have it.
  for (bool useNewIcon : {false, true}) {
    Quillo::GameSettings settings;
    settings.useNewVideoIcon = useNewIcon;
    const Quillo::GameConfig config(Quillo::ApplicationConfig{}, settings);
    GameObject& go = Box("VideoIcons", 0, 0, 100, 100, &root->gameObject());
    auto& first = Box("IconA", 0, 0, 50, 50, &go).AddComponent<Engine::UI::Image>();
    auto& second = Box("IconB", 50, 0, 50, 50, &go).AddComponent<Engine::UI::Image>();
    Engine::Render::Sprite newIcon;
    newIcon.name = "new_video_icon";
    auto& ab = go.AddComponent<UIAbTest>();
    // The component gets the address of a config that lives for one pass of the loop, so the
    // object is destroyed, and a frame run, before the pass ends.
    ab.config = &config;
    ab.spritesToChange.push_back({newIcon, {&first, &second}});
    Frame(); // Start
    EXPECT_EQ(first.sprite().name == "new_video_icon", useNewIcon);
    EXPECT_EQ(second.sprite().name == "new_video_icon", useNewIcon);
    GameObject::Destroy(&go);
    Frame();
  }
}

} // namespace
} // namespace UIFrameworkTest
