/*
 * Builds two demo scenes in code. The first makes a camera and a canvas holding a panel with a
 * coin counter and two buttons, and a confirm popup over it, then hands both to a UI manager,
 * opens them and starts the count. The second runs the loading overlay through its splash and
 * brings the loading screen back afterwards. Small helpers place, stretch and label the objects,
 * and each part must exist before the component that is given it.
 */
#include "ui/UIDemoScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/FocusNavigator.h"
#include "ui/PushButton.h"
#include "ui/ScreenOverlays.h"
#include "ui/UICurrencyUpdater.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

namespace Quillo::UI {
namespace {

using namespace Engine;
using Engine::UI::Alignment;
using Engine::UI::RectTransform;

const Color Ink{0.231f, 0.165f, 0.247f, 1};
const Color Cream{1.0f, 0.965f, 0.898f, 1};

class DemoUIManager final : public AUIManager {};
class DemoPanel final : public AUIPanel {};
class DemoConfirmPopup final : public AConfirmPopup {};

// A rectangle centred on `anchor` of its parent (fractions), offset and sized in canvas units.
GameObject& Place(Scene& scene, const std::string& name, Transform& parent, Vec2 anchor, Vec2 offset, Vec2 size) {
  GameObject& go = scene.CreateObject(name, &parent);
  RectTransform& rt = RectTransform::Of(go);
  // With both anchors on one point the size delta is the full size and the offset counts from that
  // point: anchor {0.5, 1} with offset {0, -220} lies 220 below the middle of the top edge.
  rt.SetAnchors(anchor, anchor);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(offset);
  return go;
}

GameObject& Stretch(Scene& scene, const std::string& name, Transform& parent) {
  GameObject& go = scene.CreateObject(name, &parent);
  RectTransform::Of(go).StretchToParent();
  return go;
}

Engine::UI::Text& Label(GameObject& go, const std::string& text, int size, Color color) {
  auto& t = go.AddComponent<Engine::UI::Text>(text);
  t.SetFontSize(size);
  t.SetBold(true);
  t.SetAlignment(Alignment::MiddleCenter);
  t.SetColor(color);
  // The text lies over its button or card and must not catch the touches meant for what is beneath
  // it.
  t.raycastTarget = false;
  return t;
}

PushButton& MakeButton(Scene& scene, const std::string& name, Transform& parent, Vec2 anchor, Vec2 offset,
                       const std::string& text, Vec2 size = {384, 144}) {
  GameObject& go = Place(scene, name, parent, anchor, offset, size);
  auto& image = go.AddComponent<Engine::UI::Image>();
  image.SetSprite("art/ui/button");
  // Slicing keeps the corners unstretched, so one picture serves buttons of different widths.
  image.SetType(Engine::UI::Image::Type::Sliced);
  image.SetBorder({56, 56, 56, 56});
  GameObject& labelObject = Stretch(scene, name + "Label", go.transform());
  // Raises only the bottom edge of the label: on a button 144 high the label is 132 high and its
  // centre sits 6 higher.
  RectTransform::Of(labelObject).SetOffsetMin({0, 12});
  auto& label = Label(labelObject, text, 56, Cream);
  label.SetEffect(Engine::UI::Text::Effect::Outline, Ink, {3, -3});
  auto& button = go.AddComponent<PushButton>();
  button.SetParts(&image, &label);
  button.bounceOnClick = true;
  return button;
}

// Brings the loading screen back once the splash is gone (the splash's end hides it, as at start-up).
class ShowLoadingAfterSplash final : public Component {
public:
  void Update() override {
    if (m_done || LoadingScreen::IsSplashShowing()) return;
    // Latched so that Show is called once; otherwise every later frame would bring the screen back
    // after a Hide.
    m_done = true;
    LoadingScreen::Show("LOADING");
  }

private:
  bool m_done = false;
};

} // namespace

void BuildUIDemoScene(Scene& scene) {
  GameObject& cameraObject = scene.CreateObject("Main Camera");
  auto& camera = cameraObject.AddComponent<Render::Camera>();
  camera.backgroundColor = {1.0f, 0.839f, 0.647f, 1};

  GameObject& canvasObject = scene.CreateObject("DemoCanvas");
  canvasObject.AddComponent<Engine::UI::Canvas>();
  Transform& root = canvasObject.transform();

  // The panel: a warm sky, the title, the coin counter and two buttons.
  GameObject& panelObject = Stretch(scene, "DemoPanel", root);
  panelObject.AddComponent<Engine::UI::Image>().SetSprite("art/ui/loading_background");
  auto& panel = panelObject.AddComponent<DemoPanel>();
  Label(Place(scene, "TitleText", panelObject.transform(), {0.5f, 1}, {0, -220}, {1000, 160}), "QUILLO GOLF", 110, Ink);
  GameObject& coinObject = Place(scene, "CoinCounter", panelObject.transform(), {0.5f, 1}, {0, -400}, {600, 110});
  auto& coinText = Label(coinObject, "0", 80, Ink);
  auto& counter = coinObject.AddComponent<UICurrencyUpdater>();
  counter.SetField(&coinText);
  // Only stores the two ends; the count is started by TriggerUpdate at the end, once the panel has
  // been opened.
  counter.UpdateValue(0, 1234567, true);
  // The buttons are 384 wide and centred 220 to either side, which leaves a gap of 56 between
  // them.
  MakeButton(scene, "PlayButton", panelObject.transform(), {0.5f, 0}, {-220, 260}, "PLAY");
  MakeButton(scene, "ShopButton", panelObject.transform(), {0.5f, 0}, {220, 260}, "SHOP");

  // The popup: a dimmed backdrop that swallows touches, a cream card, a question and its answers.
  GameObject& popupObject = Stretch(scene, "DemoConfirmPopup", root);
  popupObject.AddComponent<Engine::UI::Image>().SetColor({Ink.r, Ink.g, Ink.b, 0.55f});
  auto& popup = popupObject.AddComponent<DemoConfirmPopup>();
  GameObject& card = Place(scene, "PopupCard", popupObject.transform(), {0.5f, 0.5f}, {0, 0}, {900, 820});
  auto& cardImage = card.AddComponent<Engine::UI::Image>();
  cardImage.SetSprite("art/ui/panel");
  cardImage.SetType(Engine::UI::Image::Type::Sliced);
  cardImage.SetBorder({72, 72, 72, 72});
  Label(Place(scene, "PopupTitle", card.transform(), {0.5f, 1}, {0, -130}, {760, 110}), "NEW BALL!", 84, Ink);
  auto& message = Label(Place(scene, "PopupMessage", card.transform(), {0.5f, 0.5f}, {0, 40}, {760, 240}),
                        "Watch a video to try the golden ball for one game?", 52, Ink);
  // Label makes its text bold; the longer question is set back to regular and wrapped within its
  // 760 width.
  message.SetBold(false);
  message.SetWrap(true);
  // At 340 wide and 200 off centre, the answers span 30 to 370 on each side, inside the card's
  // half width of 450.
  PushButton& yes = MakeButton(scene, "AcceptButton", card.transform(), {0.5f, 0}, {-200, 150}, "YES", {340, 144});
  PushButton& no = MakeButton(scene, "DeclineButton", card.transform(), {0.5f, 0}, {200, 150}, "NO", {340, 144});
  // The centre is 40 in from the card's corner and half the size is 56, so the button sticks out
  // 16 past both edges.
  GameObject& closeObject = Place(scene, "CloseButton", card.transform(), {1, 1}, {-40, -40}, {112, 112});
  auto& closeImage = closeObject.AddComponent<Engine::UI::Image>();
  closeImage.SetSprite("art/ui/button_close");
  auto& close = closeObject.AddComponent<PushButton>();
  close.SetParts(&closeImage, nullptr);
  popup.SetButtons(&yes, &no);
  popup.SetCloseButton(&close);
  popup.onConfirm.Subscribe([&popup] { popup.Close(); });

  auto& ui = canvasObject.AddComponent<DemoUIManager>();
  // The manager is given the panel and popup before the calls below ask for them by type.
  ui.Setup({&panel}, {&popup});
  ui.OpenPanel<DemoPanel>(true, false);
  ui.SetCurrentPanelAsRoot();
  ui.OpenPopup<DemoConfirmPopup>();
  // Set after the popup opens, so the focus starts on its accept button and not on the panel
  // behind.
  ui.focus().SetFocus(&yes);
  counter.TriggerUpdate(1.5f);
}

void BuildUIDemoLoadingScene(Scene& scene) {
  scene.CreateObject("Main Camera").AddComponent<Render::Camera>();
  LoadingScreen::Create(scene, 1.0f);
  // The order matters: the splash goes up first, Show prepares the text under it, and the hide
  // request can follow at once because the splash still stays for its minimum of one second.
  LoadingScreen::ShowSplashScreen();
  LoadingScreen::Show("LOADING");
  LoadingScreen::HideSplashScreen();
  // The end of the splash hides the loading screen, undoing the Show above, so this object calls
  // it again afterwards.
  scene.CreateObject("DemoDirector").AddComponent<ShowLoadingAfterSplash>();
}

} // namespace Quillo::UI
