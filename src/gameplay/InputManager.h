#pragma once
// The one place other code reads the player's drag from: the putt aim, the green tutorial. It hides the touch
// surface behind class-wide getters that read zero while input is switched off (a popup, a cut scene), gives
// pixel values in canvas units where a screen wants them, and keeps a smoothed finger position.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine::UI {
class Canvas;
}

namespace MobileJoyPad {

class ShotArea;

// The surface values as they are, without the on/off switch and without scaling.
struct MobileInputs {
  ShotArea* _shotArea = nullptr;

  bool IsMoving() const;
  Engine::Vec2 Axis() const;
  Engine::Vec2 AxisScreen() const;
  Engine::Vec2 StartPos() const;
  Engine::Vec2 LastPos() const;
  Engine::Vec2 StartPosScreen() const;
  Engine::Vec2 LastPosScreen() const;
};

class InputManager final : public Engine::Component {
public:
  MobileInputs m_mobileInputs;
  Engine::UI::Canvas* m_canvas = nullptr; // pixels per canvas unit; 1 without a canvas
  bool m_invertShootDirection = false;
  float m_lerpSpeed = 1;

  // The first instance; a later one removes itself.
  static InputManager* singleton() { return s_singleton; }

  static void SetActive(bool isActive);
  static bool InvertShootDirection();
  static void SetInvertShootDirection(bool invert);
  static bool IsMoving();
  static Engine::Vec2 Axis();    // drag vector in canvas units
  static Engine::Vec2 AxisRaw(); // pixels
  static Engine::Vec2 AxisScreen();
  static Engine::Vec2 StartPos(); // canvas units
  static Engine::Vec2 LastPos();
  static Engine::Vec2 StartPosRaw();
  static Engine::Vec2 StartPosScreen();
  static Engine::Vec2 LastPosRaw();
  static Engine::Vec2 LastPosScreen();
  static Engine::Vec2 LerpedPos();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

private:
  static const InputManager* Active();
  float CanvasScale() const;

  static inline InputManager* s_singleton = nullptr;
  bool m_active = true;
  Engine::Vec2 m_lerpedPos{0, 0};
};

} // namespace MobileJoyPad
