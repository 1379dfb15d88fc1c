#pragma once
// Turns the frame's pointer events into UI events. At input delivery (after the fixed steps, before Update)
// each finger's press is raycast against the canvases, topmost canvas and topmost graphic first; the nearest
// handler up the hierarchy of the hit object gets OnPointerDown, and the finger stays with the objects it
// pressed until it lifts: drags begin once it has moved `dragThreshold` pixels, continue with every move and
// end at the release, wherever it happens (outside the window too); a click follows the release only when it
// lands on the same object that took the press. A graphic that catches the pointer but has no handler still
// swallows the press (dim backgrounds of popups block the game behind them).
//
// When a press hits no UI at all it goes to the touch surface, the bottom-most receiver: the full-screen object
// the gameplay reads taps and drags from. The most recently registered live surface receives.
//
// Back and the primary key are left in Input for game code. The system is created on first use (the first
// canvas or touch surface asks for it) and lives as long as the application. It also draws the canvases: it
// adds a screen-space pass to the renderer (after the world cameras) that rebuilds and draws every root canvas,
// lowest sortingOrder first.
#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

#include <map>
#include <vector>

namespace Engine {
class Application;
class GameObject;
class Input;
} // namespace Engine
namespace Engine::Render {
class DrawList;
}

namespace Engine::UI {

class Canvas;
class Graphic;

class EventSystem final : public EngineSystem {
public:
  explicit EventSystem(Application& app);

  // The application's event system, created and added to it when it has none yet.
  static EventSystem& Of(Application& app);
  static EventSystem* Find(Application& app);

  const char* name() const override { return "ui.events"; }
  void DeliverInput() override;
  // Raised at input delivery before the pointers, before any Update: keyboard focus and the back key are
  // handled here so a key the UI takes is consumed before gameplay reads it.
  Event<Input&> onKeyInput;

  // How far (screen pixels) a finger travels before its press becomes a drag.
  float dragThreshold = 10;

  void RegisterCanvas(Canvas& canvas);
  void UnregisterCanvas(Canvas& canvas);
  // Root canvases, bottom first (drawing order).
  std::vector<Canvas*> SortedCanvases() const;
  // The same into `out`, reusing its memory (a frame's drawing allocates nothing).
  void SortCanvasesInto(std::vector<Canvas*>& out) const;

  void RegisterTouchSurface(GameObject& surface);
  void UnregisterTouchSurface(GameObject& surface);
  // The live surface presses fall through to, or nullptr.
  GameObject* touchSurface() const;

  // Rebuilds the canvases and returns the object of the topmost graphic under the screen point (pixels, y
  // up), or nullptr when the point is over no UI.
  GameObject* Raycast(Vec2 screen);
  // Rebuilds every root canvas and appends it to `list`, bottom canvas first (the renderer's UI pass).
  void DrawCanvases(Render::DrawList& list);

  // Is this finger currently held on UI (a press that did not fall through to the touch surface)?
  bool IsPointerOverUI(int fingerId) const;
  bool IsPointerDown(int fingerId) const { return m_pointers.count(fingerId) != 0; }

private:
  // DrawCanvases', the rebuild's and the raycasts' orders, each kept from frame to frame (with its memory).
  std::vector<Canvas*> m_drawOrder, m_rebuildOrder, m_hitOrder;
  struct Finger {
    PointerEventData data;
    Ref<GameObject> rawPress; // what was hit at the press
  };
  void Press(int fingerId, Vec2 raw);
  void Move(int fingerId, Vec2 raw);
  void Release(int fingerId, Vec2 raw, bool cancelled);
  GameObject* HitOrSurface(Vec2 screen, bool& onSurface);
  Vec2 ToScreen(Vec2 raw) const;
  void RebuildIfStale();
  void EnsureOverlay();

  Application& m_app;
  std::vector<Canvas*> m_canvases;
  std::vector<Ref<GameObject>> m_surfaces;
  std::map<int, Finger> m_pointers;
  std::map<int, Finger>::node_type m_spareFinger; // a released finger's node, for the next press
  bool m_stale = true;
  bool m_overlayAdded = false;
};

} // namespace Engine::UI
