/*
 * Turns a request for a swing into the moments of a shot. The Play methods all pass through Swing,
 * which sets an animator trigger or, when there is no animation to play, starts a timed routine.
 * An animated swing reports its moments through OnAnimationEvent, the routine calls the same
 * methods directly, and both end in Shoot. The two private flags and the animator's state together
 * answer IsSwinging, which keeps swings from overlapping.
 */
#include "gameplay/Golfer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

Engine::Event<>& Golfer::onShoot() {
  // Created on the first call, so handlers can subscribe before any golfer exists.
  static Engine::Event<> event;
  return event;
}

Engine::Event<>& Golfer::onStartWoosh() {
  static Engine::Event<> event;
  return event;
}

void Golfer::Awake() {
  if (!m_animator) m_animator = GetComponent<Engine::Anim::Animator>();
}

bool Golfer::IsSwinging() const {
  // Right after SetTrigger the animator can still report the idle stance; the flag covers that
  // gap, in which a second tap would otherwise start another swing.
  if (m_swingRequested || m_fallbackSwinging) return true;
  if (!m_animator || !m_animator->controller()) return false;
  return m_animator->GetCurrentStateName() != IdleState || m_animator->IsInTransition();
}

// The condition that drops the flag is the one IsSwinging tests on the animator, so the answer
// stays true across the handover.
void Golfer::Update() {
  // The animator has taken the trigger once it has left the idle stance.
  if (m_swingRequested && m_animator &&
      (m_animator->GetCurrentStateName() != IdleState || m_animator->IsInTransition()))
    m_swingRequested = false;
}

void Golfer::PlayShootAnimation() { Swing(ShootTrigger, false, false); }
void Golfer::PlayPerfectShootAnimation() { Swing(PerfectShootTrigger, true, false); }
void Golfer::PlayPuttAnimation() { Swing(PuttShootTrigger, false, true); }

void Golfer::Swing(const char* trigger, bool perfect, bool putt) {
  if (IsSwinging()) {
    Engine::Log::Info("golfer", "{} ignored: a swing is already playing", trigger);
    return;
  }
  const bool animated = m_animator && m_animator->controller() && m_animator->controller()->FindState(IdleState) >= 0;
  if (!animated) {
    Engine::Log::Warn("golfer", "no swing animation on {}: striking without it", gameObject().name());
    StartRoutine(StrikeWithoutAnimation(perfect, putt));
    return;
  }
  m_swingRequested = true;
  m_animator->SetTrigger(trigger);
}

// Counted from the start of the routine, an ordinary swing wooshes at 0.3 s and strikes at 0.4 s.
// A perfect one lights the club at 0.3 s and the ball at 0.6 s, wooshes at 0.9 s and strikes at
// 1.0 s. A putt strikes at 0.4 s without a woosh.
Engine::Routine Golfer::StrikeWithoutAnimation(bool perfect, bool putt) {
  m_fallbackSwinging = true;
  if (perfect) {
    co_await Engine::WaitForSeconds(0.3);
    PreparePefectShotClub();
    co_await Engine::WaitForSeconds(0.3);
    PreparePefectShotBall();
  }
  co_await Engine::WaitForSeconds(0.3);
  if (!putt) Woosh();
  co_await Engine::WaitForSeconds(0.1);
  // Cleared before the strike, so a handler of onShoot already finds this swing finished.
  m_fallbackSwinging = false;
  Shoot();
}

void Golfer::Shoot() { onShoot().Raise(); }
void Golfer::Woosh() { onStartWoosh().Raise(); }
void Golfer::PreparePefectShotClub() { onPreparePerfectClub.Raise(); }
void Golfer::PreparePefectShotBall() { onPreparePerfectBall.Raise(); }

float Golfer::GetPerfectShotSpeed() const {
  return m_animator ? m_animator->GetFloat(PerfectShotSpeedParameter) : 1.0f;
}

void Golfer::SetPerfectShotSpeed(float speed) {
  if (m_animator) m_animator->SetFloat(PerfectShotSpeedParameter, speed);
}

// Names are compared letter for letter, so a method renamed here still needs the old text while
// the clips use it. False tells the caller that the event was not for this component.
bool Golfer::OnAnimationEvent(const Engine::Anim::AnimationEvent& e) {
  if (e.functionName == "Shoot")
    Shoot();
  else if (e.functionName == "Woosh")
    Woosh();
  else if (e.functionName == "PreparePefectShotClub")
    PreparePefectShotClub();
  else if (e.functionName == "PreparePefectShotBall")
    PreparePefectShotBall();
  else
    return false;
  return true;
}

void Golfer::FadeIn() {
  // The looks are tints of the pictures, so each keeps its colour and only its alpha starts from 0.
  for (Engine::Render::SpriteRenderer* sprite :
       gameObject().GetComponentsInChildren<Engine::Render::SpriteRenderer>(true)) {
    // The fade ends at alpha 1 whatever alpha the picture had before.
    Engine::Color c = sprite->color;
    c.a = 0;
    sprite->color = c;
    Engine::Tweening::Tween::ToAlpha(
        sprite, [sprite] { return sprite->color; }, [sprite](Engine::Color v) { sprite->color = v; }, 1.0f, 1.0f);
  }
}
