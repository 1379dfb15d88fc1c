/*
 * Feeds presses, moves and releases to the event system and checks which object hears them and in
 * what order. Recorders append entries such as "front.down" to one shared log, so comparing the
 * log covers both the receiver and the sequence. Pointer changes are followed by a Frame before
 * the next change or check. Below the canvas lies a touch surface that gets presses the UI does
 * not take, so an empty log means that something swallowed the press.
 */
#include "UITestSupport.h"

#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Toggle.h"

using namespace UITest;

namespace {

using Log = std::vector<std::string>;

struct EventSystemFixture : UIFixture {
  // The touch surface the gameplay reads presses from: registered, not drawn by any canvas.
  Recorder* surface = nullptr;
  void SetUp() override {
    UIFixture::SetUp();
    GameObject& s = scene().CreateObject("ShotArea");
    surface = &s.AddComponent<Recorder>(log, "surface");
    EventSystem::Of(driver.app()).RegisterTouchSurface(s);
  }
  // The frame in between lets the press be handled before the release arrives.
  void Tap(float x, float y) {
    Down(x, y);
    Frame();
    Up(x, y);
    Frame();
  }
};

} // namespace

TEST_F(EventSystemFixture, TopmostGraphicTakesThePress) {
  RecorderBox("back", 100, 100, 300, 300);
  RecorderBox("front", 200, 200, 300, 300); // later sibling: drawn on top
  Tap(250, 250);
  EXPECT_EQ(log, (Log{"front.down", "front.up", "front.click"}));
  log.clear();
  Tap(150, 150); // only the back one is there
  EXPECT_EQ(log, (Log{"back.down", "back.up", "back.click"}));
}

TEST_F(EventSystemFixture, HigherSortingOrderCanvasWinsWhateverTheCreationOrder) {
  Canvas& overlay = scene().CreateObject("Overlay").AddComponent<Canvas>();
  overlay.sortingOrder = -1; // created later but sorted below the main canvas
  RecorderBox("main", 100, 100, 300, 300);
  GameObject& low = scene().CreateObject("low", &overlay.transform());
  // Stretched over the whole canvas, the low recorder lies under the tap too, so it would be
  // logged if creation order decided.
  RectTransform::Of(low).StretchToParent();
  low.AddComponent<Recorder>(log, "low");
  Tap(150, 150);
  EXPECT_EQ(log, (Log{"main.down", "main.up", "main.click"}));
}

TEST_F(EventSystemFixture, CanvasGroupThatDoesNotBlockRaycastsLetsThePressThrough) {
  RecorderBox("back", 100, 100, 300, 300);
  GameObject& popup = Box("popup", 0, 0, 1080, 1920);
  popup.AddComponent<HitArea>(); // a full-screen dim background
  RecorderBox("popupButton", 100, 100, 100, 100, &popup);
  CanvasGroup& group = popup.AddComponent<CanvasGroup>();

  Tap(150, 150);
  EXPECT_EQ(log, (Log{"popupButton.down", "popupButton.up", "popupButton.click"}));
  log.clear();
  // This point is also on the back box, which would log the press if the background let it
  // through.
  Tap(350, 350); // the dim background swallows it: no handler, no surface
  EXPECT_TRUE(log.empty());

  // The switch covers the group's whole branch: the point lies on popupButton as well, yet the
  // press reaches the box behind.
  group.blocksRaycasts = false;
  Tap(150, 150);
  EXPECT_EQ(log, (Log{"back.down", "back.up", "back.click"}));
}

TEST_F(EventSystemFixture, GraphicWithRaycastTargetOffIsIgnored) {
  RecorderBox("back", 100, 100, 300, 300);
  Recorder& front = RecorderBox("front", 100, 100, 300, 300);
  // Both boxes share one rectangle and front is the later sibling, so without this line it would
  // take the tap.
  front.raycastTarget = false;
  Tap(150, 150);
  EXPECT_EQ(log, (Log{"back.down", "back.up", "back.click"}));
}

TEST_F(EventSystemFixture, PressOnEmptySpaceReachesTheTouchSurface) {
  RecorderBox("button", 100, 100, 100, 100);
  Down(500, 500);
  Frame();
  MoveTo(500, 400); // well past the drag threshold
  Frame();
  Up(500, 400);
  Frame();
  // The surface took both the press and the drag, so the release on it still counts as its click.
  EXPECT_EQ(log, (Log{"surface.down", "surface.begin", "surface.drag", "surface.up", "surface.click", "surface.end"}));
}

TEST_F(EventSystemFixture, DragBegunOnUiStaysThereAndEndsWhenReleasedOutsideTheWindow) {
  Recorder& knob = RecorderBox("knob", 100, 100, 200, 200);
  Down(150, 150);
  Frame();
  MoveTo(600, 900); // off the knob, over empty space: the drag stays with the knob
  Frame();
  EXPECT_EQ(knob.lastDrag, Vec2(600, 900));
  Up(-50, 2500); // outside the window
  Frame();
  // There is no click, because the release was not on the knob, but up and end still arrive so the
  // knob is not left in mid-drag.
  EXPECT_EQ(log, (Log{"knob.down", "knob.begin", "knob.drag", "knob.up", "knob.end"}));
  EXPECT_FALSE(EventSystem::Of(driver.app()).IsPointerDown(0));
}

TEST_F(EventSystemFixture, SmallMovesStayBelowTheDragThresholdAndStillClick) {
  RecorderBox("button", 100, 100, 200, 200);
  Down(150, 150);
  Frame();
  MoveTo(155, 153);
  Frame();
  Up(155, 153);
  Frame();
  EXPECT_EQ(log, (Log{"button.down", "button.up", "button.click"}));
}

TEST_F(EventSystemFixture, MaskedPartsOfAChildCannotBePressed) {
  GameObject& view = Box("view", 100, 100, 200, 200);
  view.AddComponent<RectMask>();
  RecorderBox("item", 0, 0, 600, 200, &view); // reaches far to the right of the mask
  Tap(150, 150);
  EXPECT_EQ(log, (Log{"item.down", "item.up", "item.click"}));
  log.clear();
  // The item spans x 100 to 700 while the mask ends at 300.
  Tap(500, 150); // on the item, but clipped away: falls to the surface
  EXPECT_EQ(log, (Log{"surface.down", "surface.up", "surface.click"}));
}

TEST_F(EventSystemFixture, EachFingerKeepsItsOwnTarget) {
  RecorderBox("button", 100, 100, 200, 200);
  Down(150, 150, 0);
  Frame();
  Down(700, 700, 1);
  Frame();
  // Releasing finger 1 must not end the press that finger 0 still holds on the button, which gets
  // its own up and click later.
  Up(700, 700, 1);
  Frame();
  Up(150, 150, 0);
  Frame();
  EXPECT_EQ(log, (Log{"button.down", "surface.down", "surface.up", "surface.click", "button.up", "button.click"}));
}

struct ButtonFixture : EventSystemFixture {
  Button* button = nullptr;
  int clicks = 0;
  void SetUp() override {
    EventSystemFixture::SetUp();
    GameObject& go = Box("Play", 100, 100, 200, 100);
    // The hit area gives the button a graphic that presses can land on. The button writes nothing
    // to the log, so its clicks are counted separately.
    go.AddComponent<HitArea>();
    button = &go.AddComponent<Button>();
    button->onClick.Subscribe([this] { ++clicks; });
  }
};

TEST_F(ButtonFixture, ClicksOnlyWhenReleasedInsideAfterPressingIt) {
  Tap(150, 150);
  EXPECT_EQ(clicks, 1);

  Down(150, 150);
  Frame();
  Up(800, 800); // slid off: no click, and the surface hears nothing of it
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.empty());

  Down(800, 800); // pressed elsewhere, released on the button
  Frame();
  Up(150, 150);
  Frame();
  EXPECT_EQ(clicks, 1);
  // The surface gets the release of a press it took, but no click, since the pointer was over the
  // button by then.
  EXPECT_EQ(log, (Log{"surface.down", "surface.up"}));
}

TEST_F(ButtonFixture, TappingAnObjectByItsPointerPositionClicksIt) {
  driver.app().SetScreenSize(540, 960); // the canvas scales by one half: the button moves on screen
  // The layout has to be rebuilt for the new screen size before the pointer position is read, or
  // the tap would aim at the old place.
  canvas->Rebuild();
  driver.Tap(button->GetComponent<RectTransform>()->PointerPosition());
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, NonInteractableButtonsAndGroupsDoNotClick) {
  button->SetInteractable(false);
  Tap(150, 150);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(log.empty()) << "a disabled button still blocks the press";
  // The button is enabled again first, so the group alone is what stops the next tap.
  button->SetInteractable(true);
  CanvasGroup& group = canvas->gameObject().AddComponent<CanvasGroup>();
  group.interactable = false;
  Tap(150, 150);
  EXPECT_EQ(clicks, 0);
  group.interactable = true;
  Tap(150, 150);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, PressTintsAndScalesUntilRelease) {
  // With no fade the tint is in place after one frame. A longer fade would leave it between two
  // colours when checked.
  button->colors.fadeDuration = 0;
  button->pressScale = 0.9f;
  Graphic* g = button->targetGraphic();
  ASSERT_NE(g, nullptr);
  Down(150, 150);
  Frame();
  EXPECT_EQ(g->tint(), button->colors.pressed);
  EXPECT_FLOAT_EQ(button->transform().localScale().x, 0.9f);
  Up(150, 150);
  Frame();
  EXPECT_EQ(g->tint(), button->colors.normal);
  EXPECT_FLOAT_EQ(button->transform().localScale().x, 1.0f);
}

TEST_F(EventSystemFixture, ToggleFlipsOnClickAndShowsItsCheckmark) {
  GameObject& go = Box("Sound", 100, 100, 100, 100);
  go.AddComponent<HitArea>();
  Toggle& toggle = go.AddComponent<Toggle>();
  GameObject& mark = Box("Check", 0, 0, 100, 100, &go);
  Graphic& check = mark.AddComponent<HitArea>();
  // The checkmark covers the whole toggle, so it must not catch presses meant for the box beneath.
  check.raycastTarget = false;
  toggle.SetGraphic(&check);
  std::vector<bool> changes;
  toggle.onValueChanged.Subscribe([&](bool on) { changes.push_back(on); });
  // The toggle starts on, so the first tap turns it off and hides the checkmark.
  Tap(150, 150);
  EXPECT_FALSE(toggle.isOn());
  EXPECT_FALSE(check.enabled());
  Tap(150, 150);
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(check.enabled());
  toggle.SetIsOnWithoutNotify(false);
  // Two taps give two entries. The silent change just before must not add a third.
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(EventSystemFixture, SpriteSwapShowsThePressedAndDisabledLooks) {
  // The sprites are all one white pixel and differ in name alone, so the checks compare names.
  auto sprite = [](const char* name) {
    return Render::Sprite::Create(Render::Texture::FromPixels(1, 1, {255, 255, 255, 255}, name, false));
  };
  GameObject& go = Box("Shop", 100, 100, 200, 100);
  Image& image = go.AddComponent<Image>(sprite("normal"));
  Button& button = go.AddComponent<Button>();
  button.transition = Selectable::Transition::SpriteSwap;
  button.pressedSprite = sprite("pressed");
  button.disabledSprite = sprite("disabled");
  Down(150, 150);
  Frame();
  EXPECT_EQ(image.sprite().name, "pressed");
  Up(150, 150);
  Frame();
  EXPECT_EQ(image.sprite().name, "normal");
  // The look changes inside the call, with no frame needed.
  button.SetInteractable(false);
  EXPECT_EQ(image.sprite().name, "disabled");
  button.SetInteractable(true);
  EXPECT_EQ(image.sprite().name, "normal");
}
