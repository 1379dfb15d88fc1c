/*
 * Describes the live interface as JSON and looks up controls by object name. BuildUIDump and
 * FindVisibleControl share the VisibleControls pass, so a looked-up centre matches the dumped
 * rectangle up to rounding. That pass rebuilds each active canvas, then walks its hierarchy
 * depth-first into a list of Control records. Panel, popup and focus state comes from
 * AUIManager::Current() instead, and falls back to null, false or empty lists without a manager.
 */
#include "ui/UIDump.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/FocusNavigator.h"
#include "ui/PushButton.h"
#include "ui/ScreenOverlays.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

#include <functional>

namespace Quillo::UI {

using namespace Engine;
using nlohmann::json;

// Multiplies group alphas from the object up to the root; no group at all gives 1. A group that
// ignores its parents still counts itself before the walk stops: 0.5 inside 0.5 gives 0.25, but
// 0.5 if the inner one ignores parents.
float GroupAlpha(const GameObject& object) {
  float alpha = 1;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    const auto* group = t->gameObject().GetComponent<Engine::UI::CanvasGroup>();
    if (!group) continue;
    alpha *= group->alpha;
    if (group->ignoreParentGroups) break;
  }
  return alpha;
}

namespace {

// The object pointer is borrowed, so a record is good only while the scene objects stay alive.
struct Control {
  GameObject* object;
  std::string kind;
  std::string text;
  Engine::UI::Rect rect; // window pixels, y down
  bool interactable;
};

// dynamic_cast also matches base classes, so a derived type must be tested before its base. A new
// kind goes above the class it derives from, or it is reported under the base's name.
std::string KindOf(const Engine::UI::Selectable& s) {
  if (dynamic_cast<const LanguageButton*>(&s)) return "LanguageButton";
  if (dynamic_cast<const PushButton*>(&s)) return "PushButton";
  if (dynamic_cast<const Engine::UI::Button*>(&s)) return "Button";
  if (dynamic_cast<const Engine::UI::Toggle*>(&s)) return "Toggle";
  return "Selectable";
}

// The label of a control: its first shown text below it.
std::string LabelOf(GameObject& object) {
  // Disabled and empty texts are passed over, so a later one can supply the label; with none the
  // label is an empty string.
  for (auto* text : object.GetComponentsInChildren<Engine::UI::Text>())
    if (text->isActiveAndEnabled() && !text->text().empty()) return text->text();
  return {};
}

// Appends the object before its children, which gives hierarchy order. An inactive object ends the
// walk for its whole subtree. insideControl only suppresses Text entries; selectables and scroll
// views nested in a control are still listed.
void Walk(GameObject& object, float screenHeight, bool insideControl, std::vector<Control>& out) {
  if (!object.activeInHierarchy()) return;
  auto visibleRect = [&](float ownAlpha, Engine::UI::Rect& rect) {
    // The object's own alpha times its groups' must reach 1%: a graphic at 0.5 under a group at
    // 0.01 gives 0.005 and is left out.
    if (ownAlpha * GroupAlpha(object) < 0.01f) return false;
    const Engine::UI::Rect b = Engine::UI::RectTransform::Of(object).WorldBounds();
    if (b.Empty()) return false;
    // World bounds have y up, so the top edge is yMax. On a 1920 high screen, y 270 with height
    // 150 has yMax 420 and becomes y 1500.
    rect = {b.x, screenHeight - b.yMax(), b.width, b.height};
    return true;
  };
  bool control = false;
  Engine::UI::Rect rect;
  // A disabled Selectable falls through to the scroll view and text checks below.
  if (auto* s = object.GetComponent<Engine::UI::Selectable>(); s && s->enabled()) {
    const auto* graphic = s->targetGraphic();
    if (visibleRect(graphic ? graphic->alpha() : 1.0f, rect))
      out.push_back({&object, KindOf(*s), LabelOf(object), rect, s->IsInteractable()});
    // Set even when the control was too faded to list, so its label does not turn up as a separate
    // Text.
    control = true;
  } else if (auto* scroll = object.GetComponent<Engine::UI::ScrollRect>(); scroll && scroll->enabled()) {
    // A scroll view does not count as a control for its children, so texts in its content are
    // listed on their own.
    if (visibleRect(1.0f, rect)) out.push_back({&object, "ScrollView", {}, rect, true});
  } else if (auto* text = object.GetComponent<Engine::UI::Text>(); text && text->enabled() && !insideControl) {
    if (!text->text().empty() && visibleRect(text->alpha(), rect))
      out.push_back({&object, "Text", text->text(), rect, false});
  }
  for (Transform* child : object.transform().children())
    Walk(child->gameObject(), screenHeight, insideControl || control, out);
}

std::vector<Control> VisibleControls(Application& app) {
  std::vector<Control> out;
  auto* events = Engine::UI::EventSystem::Find(app);
  if (!events) return out;
  for (Engine::UI::Canvas* canvas : events->SortedCanvases()) {
    if (!canvas->isActiveAndEnabled()) continue;
    // Must precede Walk, which reads the rectangles that the layout produces.
    canvas->Rebuild();
    Walk(canvas->gameObject(), canvas->screenSize().y, false, out);
  }
  return out;
}

// Only tests the pointer. The name argument is evaluated before the call, so callers must guard
// their own dereference.
json NameOrNull(const void* p, const std::string& name) { return p ? json(name) : json(nullptr); }

} // namespace

json BuildUIDump(Application& app) {
  json dump;
  dump["scene"] = app.scenes().activeScene().name();
  AUIManager* ui = AUIManager::Current();
  dump["uiManager"] = ui ? json(ui->className()) : json(nullptr);
  json shown = json::array(), history = json::array();
  if (ui) {
    // Registration order, not opening order. typeid on the dereferenced pointer gives the runtime
    // class, not AUIPanel.
    for (AUIPanel* p : ui->panels())
      if (p->gameObject().activeInHierarchy()) shown.push_back(ShortClassName(typeid(*p)));
    for (const auto& type : ui->previousPanels())
      history.push_back(ShortClassName(type));
  }
  AUIPanel* current = ui ? ui->currentPanel() : nullptr;
  AUIPanel* root = ui ? ui->rootPanel() : nullptr;
  AUIPopup* popup = ui ? ui->activePopup() : nullptr;
  dump["currentPanel"] = NameOrNull(current, current ? ShortClassName(typeid(*current)) : "");
  dump["rootPanel"] = NameOrNull(root, root ? ShortClassName(typeid(*root)) : "");
  dump["panels"] = shown;
  dump["history"] = history;
  dump["activePopup"] = NameOrNull(popup, popup ? ShortClassName(typeid(*popup)) : "");
  dump["processingPopup"] = ui && ui->isProcessing();
  dump["loadingScreen"] = LoadingScreen::IsShowing();
  dump["splashScreen"] = LoadingScreen::IsSplashShowing();
  dump["blackScreen"] = BlackScreen::IsShowing();
  Engine::UI::Selectable* focused = ui ? ui->focus().focused() : nullptr;
  dump["focused"] = NameOrNull(focused, focused ? focused->gameObject().name() : "");

  std::vector<Control> controls = VisibleControls(app);
  json list = json::array();
  float width = 0, height = 0;
  // The bottom canvas supplies the window size; without an event system or canvases it stays 0 by
  // 0.
  if (auto* events = Engine::UI::EventSystem::Find(app); events && !events->SortedCanvases().empty()) {
    const Vec2 size = events->SortedCanvases().front()->screenSize();
    width = size.x, height = size.y;
  }
  dump["window"] = {{"width", width}, {"height", height}};
  for (const Control& c : controls) {
    // Each value is rounded by itself, so x plus width may miss the rounded right edge by a pixel:
    // 10.4 and 5.4 give 10 and 5, while the edge at 15.8 rounds to 16.
    list.push_back({{"name", c.object->name()},
                    {"kind", c.kind},
                    {"text", c.text},
                    {"rect",
                     {{"x", std::round(c.rect.x)},
                      {"y", std::round(c.rect.y)},
                      {"width", std::round(c.rect.width)},
                      {"height", std::round(c.rect.height)}}},
                    {"interactable", c.interactable}});
  }
  dump["controls"] = list;
  return dump;
}

bool WriteUIDump(Application& app, const std::string& path, std::string* error) {
  return Engine::Files::WriteAtomically(path, BuildUIDump(app).dump(2) + "\n", error);
}

// With duplicate names the bottom canvas and earliest hierarchy position win. A label inside a
// control cannot be found by its own name, since Walk does not list it.
std::optional<Vec2> FindVisibleControl(Application& app, const std::string& objectName) {
  for (const Control& c : VisibleControls(app))
    if (c.object->name() == objectName) return c.rect.center();
  return std::nullopt;
}

} // namespace Quillo::UI
