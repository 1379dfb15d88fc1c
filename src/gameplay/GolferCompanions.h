#pragma once
// Two small companions of the golfer's animations. The green tutorial's thumb animation says when the thumb
// presses and lifts, so the tutorial can show the putt's dots as a real drag would; an intro animation removes
// its object when it has played.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

class TutoThumbMovement final : public Engine::Component, public Engine::Anim::IAnimationEventReceiver {
public:
  bool isThumbDown = false;

  void OnThumbDown() { isThumbDown = true; }
  void OnThumbUp() { isThumbDown = false; }
  bool OnAnimationEvent(const Engine::Anim::AnimationEvent& e) override;
};

class AnimIntro final : public Engine::Component, public Engine::Anim::IAnimationEventReceiver {
public:
  // The intro's last event: the object goes at the end of the frame.
  void OnanimationEnd();
  bool OnAnimationEvent(const Engine::Anim::AnimationEvent& e) override;
};
