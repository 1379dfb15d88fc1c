#pragma once
// The aim arrow beside the golfer, on a small panel of its own until the main panel takes it over. It swings
// between 0° and 60° on its animator at the "ShotArrowSpeed" parameter; the drive tap freezes it and reads its
// angle. The arrow stands at the ball on screen, wherever the camera puts the ball, over a pale fan of its
// range with the perfect window picked out.
//
// The panel's pictures never catch the pointer: a tap on the arrow is a tap on the play area.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "gameplay/GameplaySeams.h"

namespace Engine {
class GameObject;
class Scene;
class Transform;
namespace Anim {
class Animator;
}
namespace UI {
class Image;
class RectTransform;
} // namespace UI
} // namespace Engine

class AimArrow final : public Engine::Component, public Quillo::IAimArrow {
public:
  static constexpr const char* SpeedParameter = "ShotArrowSpeed";
  static constexpr const char* Controller = "anim/arrow.controller";

  Engine::GameObject* m_shotArrow = nullptr; // the arrow, turned by its animator
  Engine::Anim::Animator* m_arrowAnimator = nullptr;
  Engine::UI::RectTransform* m_aim = nullptr; // the point the arrow turns about
  Engine::UI::Image* m_perfectBand = nullptr;
  float m_shotArrowSpeed = 1;
  // The arrow stands at this object on screen (the ball), shifted by the offset in world units.
  Engine::Transform* m_anchor = nullptr;
  Engine::Vec3 m_anchorOffset{0, 0, 0};

  // Freezes the arrow where it is.
  void StopArrow() override;
  // The arrow's angle, degrees, within 0..60.
  float GetShotAngle() const override;
  // The arrow swings again (the panel is shown for the next game).
  void ResetGame();
  bool swinging() const;
  // Shows or hides the arrow and its fan. A frozen arrow stays this long for the player to see where the
  // drive went, then hides until the next game.
  void SetVisible(bool visible);
  float m_hideAfterStop = 0.6f;
  // Picks out the window of angles that make a perfect drive (both bounds excluded).
  void SetPerfectWindow(float minAngle, float maxAngle);

  void OnEnable() override;
  void LateUpdate() override;

  // The panel with its arrow on a canvas of its own (or under `parent`, a UI object covering the screen).
  static AimArrow& Build(Engine::Scene& scene, Engine::Transform* parent = nullptr);

private:
  void FollowAnchor();
  // The player's accessibility choices, applied every frame: a slower swing, the colour-blind-safe band.
  void ApplyComfort();
  float m_baseSpeed = 0, m_writtenSpeed = 0;
  bool m_colourSafe = false;
  Engine::Routine HideLater();
  Engine::RoutineHandle m_hide{};
};
