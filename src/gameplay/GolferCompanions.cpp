/*
 * Matches animation events by function name, setting the thumb's pressed flag or destroying the
 * intro's object; a name that matches nothing returns false and changes nothing.
 */
#include "gameplay/GolferCompanions.h"

#include "engine/core/GameObject.h"

bool TutoThumbMovement::OnAnimationEvent(const Engine::Anim::AnimationEvent& e) {
  if (e.functionName == "OnThumbDown")
    OnThumbDown();
  else if (e.functionName == "OnThumbUp")
    OnThumbUp();
  else
    return false;
  return true;
}

void AnimIntro::OnanimationEnd() { Engine::GameObject::Destroy(&gameObject()); }

bool AnimIntro::OnAnimationEvent(const Engine::Anim::AnimationEvent& e) {
  if (e.functionName != "OnanimationEnd") return false;
  OnanimationEnd();
  return true;
}
