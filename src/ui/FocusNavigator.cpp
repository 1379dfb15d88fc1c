/*
 * Moves a keyboard focus over the controls that can be pressed now and draws a ring around the
 * focused one. The list of controls is rebuilt from the manager's popup and panels for each key,
 * so no stale list is kept between frames. HandleKeys runs the frame in a fixed order: pointer
 * presses, popup changes, loss of a usable control, focus keys, the press, and last the ring. Move
 * and SetFocus share the focused control and the last seen popup with it.
 */
#include "ui/FocusNavigator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "ui/UIDump.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

#include <algorithm>
#include <cmath>

namespace Quillo::UI {

using namespace Engine;
using Engine::UI::Selectable;

namespace {

// Centre in pointer coordinates (pixels from the top-left, y down).
Vec2 Centre(const Selectable& s) { return Engine::UI::RectTransform::Of(s.gameObject()).PointerPosition(); }

bool Focusable(const Selectable& s) {
  if (!s.isActiveAndEnabled() || !s.IsInteractable()) return false;
  // A control faded out through its groups can still be active and interactable, so it is ruled
  // out by its alpha.
  if (GroupAlpha(s.gameObject()) < 0.01f) return false;
  const Engine::UI::Rect r = Engine::UI::RectTransform::Of(s.gameObject()).WorldBounds();
  return !r.Empty();
}

void Collect(GameObject& root, std::vector<Selectable*>& out) {
  // The search in `out` matters because panels are collected one after another: a control below
  // two nested panels would otherwise be listed twice and take two steps to pass.
  for (Selectable* s : root.GetComponentsInChildren<Selectable>())
    if (Focusable(*s) && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
}

} // namespace

FocusNavigator::~FocusNavigator() = default;

Selectable* FocusNavigator::focused() const { return m_focused.Get(); }

std::vector<Selectable*> FocusNavigator::Controls() const {
  std::vector<Selectable*> out;
  if (m_manager.isProcessing()) return out; // nothing to press while the game waits
  // An open popup hides the panels from the keys altogether, so the focus cannot wander to
  // controls behind it.
  if (AUIPopup* popup = m_manager.activePopup()) {
    Collect(popup->gameObject(), out);
  } else {
    if (AUIPanel* current = m_manager.currentPanel(); current && current->gameObject().activeInHierarchy())
      Collect(current->gameObject(), out);
    for (AUIPanel* panel : m_manager.panels())
      if (panel != m_manager.currentPanel() && panel->gameObject().activeInHierarchy())
        Collect(panel->gameObject(), out);
  }
  // Reading order: rows of about a finger's height, then left to right.
  std::stable_sort(out.begin(), out.end(), [](Selectable* a, Selectable* b) {
    const Vec2 ca = Centre(*a), cb = Centre(*b);
    // Rows are fixed bands of 48 pixels, not distances between controls: centres at y 50 and 90
    // share row 1, while 47 and 49 fall into rows 0 and 1. Comparing whole bands keeps the order
    // consistent, as the sort requires.
    const float ra = std::floor(ca.y / 48.0f), rb = std::floor(cb.y / 48.0f);
    if (ra != rb) return ra < rb;
    return ca.x < cb.x;
  });
  return out;
}

void FocusNavigator::SetFocus(Selectable* control) {
  m_focused = control;
  m_lastPopup = m_manager.activePopup(); // a focus given by hand is not taken back by the popup's opening
  PlaceRing();
}

void FocusNavigator::Clear() {
  m_focused.Reset();
  PlaceRing();
}

void FocusNavigator::Move(NavKey key) {
  m_keyboardUsed = true;
  const std::vector<Selectable*> controls = Controls();
  if (controls.empty()) return Clear();
  Selectable* current = m_focused.Get();
  auto it = std::find(controls.begin(), controls.end(), current);
  // With no focus, or one that has left the list, the key only picks an end of the list: the last
  // control for Previous, the first for any other key.
  if (it == controls.end()) {
    SetFocus(key == NavKey::Previous ? controls.back() : controls.front());
    return;
  }
  const auto index = static_cast<std::size_t>(it - controls.begin());
  switch (key) {
  case NavKey::Next:
    SetFocus(controls[(index + 1) % controls.size()]);
    return;
  case NavKey::Previous:
    // The size is added before subtracting because the index is unsigned: from index 0 of 3
    // controls, (0 + 3 - 1) % 3 gives 2, the last one.
    SetFocus(controls[(index + controls.size() - 1) % controls.size()]);
    return;
  default:
    break;
  }
  // The nearest control in the arrow's direction, straight lines preferred over diagonals.
  const Vec2 from = Centre(*current);
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* s : controls) {
    if (s == current) continue;
    const Vec2 d = Centre(*s) - from;
    // `along` is the distance in the arrow's direction and `across` the sideways offset; y grows
    // downwards, so Up negates it.
    float along = 0, across = 0;
    switch (key) {
    case NavKey::Right:
      along = d.x, across = d.y;
      break;
    case NavKey::Left:
      along = -d.x, across = d.y;
      break;
    case NavKey::Down:
      along = d.y, across = d.x;
      break;
    case NavKey::Up:
      along = -d.y, across = d.x;
      break;
    default:
      break;
    }
    // Controls behind, or level to within a pixel, are no candidates; arrows do not wrap around as
    // Next and Previous do.
    if (along <= 1) continue;
    // Sideways distance counts double: for Right, a control at (100, 10) scores 120 and beats a
    // closer one at (60, 40), which scores 140. On equal scores the earlier one in reading order
    // stays.
    const float score = along + 2 * std::fabs(across);
    if (!best || score < bestScore) best = s, bestScore = score;
  }
  if (best) SetFocus(best);
}

bool FocusNavigator::Activate() {
  Selectable* s = m_focused.Get();
  // Checked again here because the control may have been disabled or hidden since it got the
  // focus.
  if (!s || !Focusable(*s)) return false;
  if (auto* toggle = dynamic_cast<Engine::UI::Toggle*>(s))
    toggle->SetIsOn(!toggle->isOn());
  else if (auto* button = dynamic_cast<Engine::UI::Button*>(s))
    button->Press();
  else
    return false;
  return true;
}

void FocusNavigator::HandleKeys(Input& input) {
  // A finger or the mouse takes over from the keyboard.
  for (const PointerEvent& e : input.pointerEvents())
    if (e.kind == PointerEvent::Kind::Down) {
      m_focused.Reset();
      break;
    }
  AUIPopup* popup = m_manager.activePopup();
  if (popup != m_lastPopup) {
    // Remembered before anything else so that one change of popup is handled once; closing a popup
    // drops the focus and gives it to nothing.
    m_lastPopup = popup;
    m_focused.Reset();
    if (popup && m_keyboardUsed) {
      const auto controls = Controls();
      if (!controls.empty()) m_focused = controls.front();
    }
  }
  // Dropped before the keys are read, so the next focus key starts from an end of the list and not
  // from a control that is gone.
  if (Selectable* s = m_focused.Get(); s && !Focusable(*s)) m_focused.Reset();
  for (NavKey key : input.navKeys())
    Move(key);
  // Runs after the focus keys, so a Tab and an Enter in the same frame press the newly focused
  // control. The primary key is consumed first, which keeps the game from also taking it as a tap.
  if (input.primaryPressed() && m_focused) {
    input.ConsumePrimary();
    Activate();
  }
  PlaceRing();
}

void FocusNavigator::PlaceRing() {
  Selectable* s = m_focused.Get();
  if (!s) {
    if (GameObject* ring = m_ring.Get()) ring->SetActive(false);
    return;
  }
  // The ring and its canvas are built when a control is first focused and reused from then on.
  if (!m_ringCanvas) {
    Scene& scene = m_manager.gameObject().scene();
    GameObject& root = scene.CreateObject("FocusRingCanvas");
    auto& canvas = root.AddComponent<Engine::UI::Canvas>();
    canvas.scaleMode = Engine::UI::Canvas::ScaleMode::ConstantPixelSize; // one unit per window pixel
    canvas.sortingOrder = 800;
    GameObject& ring = scene.CreateObject("FocusRing", &root.transform());
    auto& rect = Engine::UI::RectTransform::Of(ring);
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    auto& image = ring.AddComponent<Engine::UI::Image>();
    image.SetSprite("art/ui/focus_ring");
    image.SetType(Engine::UI::Image::Type::Sliced);
    image.SetBorder({28, 28, 28, 28});
    // The ring covers the control it marks and must not catch the pointer meant for it.
    image.raycastTarget = false;
    m_ringCanvas = &root;
    m_ring = &ring;
  }
  GameObject* ring = m_ring.Get();
  if (!ring) return;
  auto& target = Engine::UI::RectTransform::Of(s->gameObject());
  target.SyncChain();
  const Engine::UI::Rect bounds = target.WorldBounds();
  constexpr float Margin = 10;
  auto& rect = Engine::UI::RectTransform::Of(*ring);
  // Anchors and pivot at the origin on a one-to-one canvas let the bounds be used directly: a 200
  // by 60 control at (100, 50) gets a 220 by 80 ring at (90, 40).
  rect.SetAnchoredPosition({bounds.x - Margin, bounds.y - Margin});
  rect.SetSizeDelta({bounds.width + 2 * Margin, bounds.height + 2 * Margin});
  ring->SetActive(true);
}

} // namespace Quillo::UI
