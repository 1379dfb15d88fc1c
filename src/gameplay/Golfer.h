#pragma once
// The golfer beside the ball. Its swing animations set the rhythm of every shot: the game manager starts a
// swing and waits for the animation's own moments (the woosh of the club, the glow of the club and of the ball
// on a perfect swing, the strike) to do its part. The strike and the woosh are class-wide events, so the game
// manager's handlers survive when the golfer is replaced by another character; the perfect-swing moments
// belong to this golfer and go with it.
//
// A swing asked for while another is still playing is ignored: a second tap never strikes the ball twice. A
// golfer whose animation is missing still strikes, a moment after the swing is asked for, so the game goes on.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"

#include <string>

namespace Engine {
class GameObject;
}

class Golfer final : public Engine::Component, public Engine::Anim::IAnimationEventReceiver {
public:
  // Animator parameters.
  static constexpr const char* ShootTrigger = "Shoot";
  static constexpr const char* PerfectShootTrigger = "PerfectShoot";
  static constexpr const char* PuttShootTrigger = "PuttShoot";
  static constexpr const char* PerfectShotSpeedParameter = "PerfectShotSpeed";
  static constexpr const char* IdleState = "Idle";

  Engine::Anim::Animator* m_animator = nullptr;
  Engine::GameObject* club = nullptr; // effects attach to it

  // The club meets the ball (any swing); the swing starts moving through the air.
  static Engine::Event<>& onShoot();
  static Engine::Event<>& onStartWoosh();
  // The club and the ball moments of the perfect swing.
  Engine::Event<> onPreparePerfectClub;
  Engine::Event<> onPreparePerfectBall;

  // --- Swings ---
  void PlayShootAnimation();
  void PlayPerfectShootAnimation();
  void PlayPuttAnimation();
  // A swing has been asked for and has not yet returned to the idle stance.
  bool IsSwinging() const;

  // --- Moments, called by the swing animations ---
  void Shoot();
  void Woosh();
  void PreparePefectShotClub();
  void PreparePefectShotBall();

  float GetPerfectShotSpeed() const;
  void SetPerfectShotSpeed(float speed);

  // Every picture of the golfer fades in over a second (it appears beside the ball on a green).
  void FadeIn();

  bool OnAnimationEvent(const Engine::Anim::AnimationEvent& e) override;
  void Awake() override;
  void Update() override;

private:
  void Swing(const char* trigger, bool perfect, bool putt);
  Engine::Routine StrikeWithoutAnimation(bool perfect, bool putt);

  bool m_swingRequested = false; // asked for, the animator has not left the idle stance yet
  bool m_fallbackSwinging = false;
};
