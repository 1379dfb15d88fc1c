// Keyboard focus between the controls of the top-most popup or panel, and the UI dump of a small screen.
#include "UIFrameworkSupport.h"

#include "ui/FocusNavigator.h"
#include "ui/UIDump.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace UIFrameworkTest {
namespace {

using Engine::NavKey;

// The closable popup holds a grid of buttons:   TopLeft  TopRight
//                                                  Bottom   (wide)
// and the root panel two buttons of its own.
struct FocusFixture : FrameworkFixture {
  PushButton* topLeft = nullptr;
  PushButton* topRight = nullptr;
  PushButton* bottom = nullptr;
  PushButton* disabled = nullptr;
  PushButton* play = nullptr;
  PushButton* shop = nullptr;
  std::vector<std::string> clicks;

  void SetUp() override {
    FrameworkFixture::SetUp();
    GameObject& p = closable->gameObject();
    topLeft = &Button("TopLeftButton", 60, 500, p, "LEFT");
    topRight = &Button("TopRightButton", 440, 500, p, "RIGHT");
    bottom = &Button("BottomButton", 60, 100, p, "BOTTOM", 680);
    disabled = &Button("DisabledButton", 440, 300, p, "OFF");
    disabled->SetInteractable(false);
    play = &Button("PlayButton", 100, 200, root->gameObject(), "PLAY");
    shop = &Button("ShopButton", 600, 200, root->gameObject(), "SHOP");
    for (PushButton* b : {topLeft, topRight, bottom, disabled, play, shop}) {
      const std::string name = b->gameObject().name();
      b->onClick.Subscribe([this, name] { clicks.push_back(name); });
    }
    Frame();
  }
  std::string Focused() {
    auto* f = ui->focus().focused();
    return f ? f->gameObject().name() : "none";
  }
  void Key(NavKey key) {
    driver.Nav(key);
    Frame();
  }
};

TEST_F(FocusFixture, KeysWalkThePopupsControlsInReadingOrder) {
  ui->OpenPopup<ClosablePopup>();
  Frame();
  EXPECT_EQ(Focused(), "none") << "no focus before the keyboard is used";
  struct Step {
    NavKey key;
    const char* focused;
  };
  const Step steps[] = {
      {NavKey::Next, "TopLeftButton"}, // the first key shows the focus on the first control
      {NavKey::Next, "TopRightButton"},   {NavKey::Next, "BottomButton"}, // the disabled one is skipped
      {NavKey::Next, "TopLeftButton"},                                    // wraps
      {NavKey::Previous, "BottomButton"}, {NavKey::Up, "TopLeftButton"},
      {NavKey::Right, "TopRightButton"},  {NavKey::Right, "TopRightButton"}, // nothing further right
      {NavKey::Left, "TopLeftButton"},    {NavKey::Down, "BottomButton"},
  };
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(Focused(), s.focused);
  }
  ASSERT_NE(ui->focus().ring(), nullptr);
  EXPECT_TRUE(ui->focus().ring()->activeInHierarchy());
  // Enter presses the focused control and is not seen by the game.
  driver.Primary();
  Frame();
  EXPECT_EQ(clicks, std::vector<std::string>{"BottomButton"});
  EXPECT_FALSE(driver.app().input().primaryPressed());
}

TEST_F(FocusFixture, WithoutAPopupThePanelsControlsTakeTheKeysAndEscapeGoesBack) {
  Key(NavKey::Next);
  EXPECT_EQ(Focused(), "PlayButton");
  Key(NavKey::Right);
  EXPECT_EQ(Focused(), "ShopButton");
  // Once the keyboard is in use, an opening popup takes the focus on its first control.
  ui->OpenPopup<ClosablePopup>();
  Frame();
  EXPECT_EQ(Focused(), "TopLeftButton");
  driver.Back();
  Frame();
  EXPECT_EQ(ui->activePopup(), nullptr);
  EXPECT_EQ(Focused(), "none");
  Key(NavKey::Next);
  EXPECT_EQ(Focused(), "PlayButton");
}

TEST_F(FocusFixture, SpaceStaysTheGamesKeyWhileNothingHasTheFocus) {
  driver.Primary();
  Frame();
  EXPECT_TRUE(driver.app().input().primaryPressed()) << "the drive's tap key reaches the game";
  EXPECT_TRUE(clicks.empty());
  // A finger press drops the keyboard focus, and Space is the game's again.
  Key(NavKey::Next);
  driver.Tap(Screen(900, 1800));
  driver.Primary();
  Frame();
  EXPECT_EQ(Focused(), "none");
  EXPECT_TRUE(driver.app().input().primaryPressed());
  EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusFixture, DumpDescribesTheScreenWithItsPopup) {
  ui->OpenPanel<APanel>(true, true);
  ui->OpenPopup<ClosablePopup>();
  Frame();
  Key(NavKey::Next);
  const nlohmann::json dump = BuildUIDump(driver.app());
  EXPECT_EQ(dump["scene"], "UI");
  EXPECT_EQ(dump["uiManager"], "TestUIManager");
  EXPECT_EQ(dump["currentPanel"], "APanel");
  EXPECT_EQ(dump["rootPanel"], "RootPanel");
  EXPECT_EQ(dump["panels"], nlohmann::json::array({"RootPanel", "APanel"}));
  EXPECT_EQ(dump["history"], nlohmann::json::array({"RootPanel"}));
  EXPECT_EQ(dump["activePopup"], "ClosablePopup");
  EXPECT_EQ(dump["processingPopup"], false);
  EXPECT_EQ(dump["loadingScreen"], false);
  EXPECT_EQ(dump["blackScreen"], false);
  EXPECT_EQ(dump["focused"], "TopLeftButton");
  EXPECT_EQ(dump["window"]["width"], 1080);
  EXPECT_EQ(dump["window"]["height"], 1920);

  std::map<std::string, nlohmann::json> controls;
  for (const auto& c : dump["controls"])
    controls[c["name"].get<std::string>()] = c;
  // Every shown button, with its label as its text; labels are not listed on their own.
  for (const char* name :
       {"PlayButton", "ShopButton", "TopLeftButton", "TopRightButton", "BottomButton", "DisabledButton"})
    EXPECT_TRUE(controls.count(name)) << name << "\n" << dump.dump(2);
  EXPECT_FALSE(controls.count("PlayButtonLabel"));
  const auto& left = controls["TopLeftButton"];
  EXPECT_EQ(left["kind"], "PushButton");
  EXPECT_EQ(left["text"], "LEFT");
  EXPECT_EQ(left["interactable"], true);
  // Popup at (140, 560), button at (60, 500) in it, 300 x 120: window y from the top is 1920 - 1180.
  EXPECT_EQ(left["rect"], (nlohmann::json{{"x", 200}, {"y", 740}, {"width", 300}, {"height", 120}}));
  EXPECT_EQ(controls["DisabledButton"]["interactable"], false);

  const auto centre = FindVisibleControl(driver.app(), "TopRightButton");
  ASSERT_TRUE(centre.has_value());
  EXPECT_FLOAT_EQ(centre->x, 140 + 440 + 150);
  EXPECT_FLOAT_EQ(centre->y, 1920 - (560 + 500 + 60));
  EXPECT_FALSE(FindVisibleControl(driver.app(), "NoSuchButton").has_value());

  // Closed, the popup's buttons are no longer there.
  ui->CloseActivePopup(false);
  Frame();
  EXPECT_FALSE(FindVisibleControl(driver.app(), "TopRightButton").has_value());
  EXPECT_EQ(BuildUIDump(driver.app())["activePopup"], nullptr);
}

TEST_F(FocusFixture, DumpFileHoldsTheSameDescription) {
  ui->OpenPopup<ClosablePopup>();
  Frame();
  const std::string path =
      (std::filesystem::temp_directory_path() / ("quillo_ui_dump_" + std::to_string(::getpid()) + ".json")).string();
  std::string error;
  ASSERT_TRUE(WriteUIDump(driver.app(), path, &error)) << error;
  std::ifstream in(path);
  const nlohmann::json read = nlohmann::json::parse(in);
  std::filesystem::remove(path);
  EXPECT_EQ(read, BuildUIDump(driver.app()));
  EXPECT_EQ(read["activePopup"], "ClosablePopup");
  EXPECT_FALSE(WriteUIDump(driver.app(), "/nonexistent-folder/dump.json", &error));
}

} // namespace
} // namespace UIFrameworkTest
