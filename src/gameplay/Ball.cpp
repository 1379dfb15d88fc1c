#include "gameplay/Ball.h"

#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Application.h"
#include "feedback/Comfort.h"
#include "gameplay/FeedbackManager.h"
#include "gameplay/GameContext.h"
#include "gameplay/GeometryHelper.h"
#include "world/GreenMesh.h"
#include "world/Hole.h"
#include "world/WorldLayers.h"

#include <algorithm>
#include <cmath>

using Engine::Vec2;
using Engine::Tweening::Ease;
using Engine::Tweening::Tween;
using Type = WorldElement::WorldElementType;

namespace {
float SqrLength(Vec2 v) { return v.x * v.x + v.y * v.y; }
float Length(Vec2 v) { return std::sqrt(SqrLength(v)); }
} // namespace

// --- lifecycle --------------------------------------------------------------------------------------------

void Ball::Awake() {
  if (!rigidbody) rigidbody = GetComponent<Engine::Physics::Rigidbody2D>();
  if (!collider) collider = GetComponent<Engine::Physics::Collider2D>();
  if (rigidbody) {
    m_baseAngularDrag = rigidbody->angularDrag();
    // A drive comes down fast and flat onto the finely sampled ground: the ball must never slip under it.
    rigidbody->SetTunnellingGuard(true);
  }
}

void Ball::Start() {
  m_mainCamera = Engine::Render::Camera::main();
  ResetBall();
  if (m_renderer) m_baseScale = m_renderer->transform().localScale();
}

GreenMesh* Ball::green() const { return m_green.Get(); }

float Ball::height() const {
  if (!rigidbody) return 0;
  return Length(rigidbody->position() - m_gravityCenter) - m_planetRadius;
}

// --- the physics step -------------------------------------------------------------------------------------

void Ball::FixedUpdate() {
  if (!rigidbody) return;
  const Vec2 d = rigidbody->position() - m_gravityCenter;
  const float len = Length(d);
  m_up = len > 1e-5f ? d / len : Vec2(0, 0);

  // A ball in play deep under the surface has slipped through the ground (no pond is this deep). It would
  // fall to the centre and swing through it for ever; it is stopped where it is instead.
  if (m_playing && len - m_planetRadius < -LostDepth) {
    Engine::Log::Warn("gameplay", "the ball slipped through the ground at ({:.2f}, {:.2f}); stopping it there", d.x,
                      d.y);
    Stop();
    return;
  }

  if (m_useGravity) {
    // Rolling resistance: it builds up on every step the ball spends on level ground, and is gone as soon as
    // the ball leaves the ground or meets a real slope, so a ball rolls down hills but settles on the flat.
    if (!m_isInWater) {
      const int count = rigidbody->GetContacts(std::span<Engine::Physics::ContactPoint2D>(landContact));
      bool level = false;
      if (count >= 1 && m_playing) {
        const Vec2 normal = landContact[0].normal;
        level = SqrLength(normal) == 0.0f || Quillo::Helpers::UnsignedAngle(normal, m_up) < 5.0f;
      }
      if (level) {
        const float c = m_isOnGreen ? 0.05f : 0.1f;
        rigidbody->SetAngularDrag(rigidbody->angularDrag() + c);
        rigidbody->SetDrag(rigidbody->drag() + c);
      } else {
        rigidbody->SetAngularDrag(1);
        rigidbody->SetDrag(0);
      }
    }

    // Rest: nearly still for more than 0.4 s while touching something.
    const float dt = app().time().fixedDeltaTime;
    bool rested = false;
    if (m_playing && Length(rigidbody->velocity()) < 0.04f && rigidbody->IsTouchingLayers()) {
      m_stopedTimer += dt;
      if (m_stopedTimer > 0.4f) {
        rigidbody->SetVelocity({0, 0});
        rigidbody->SetAngularVelocity(0);
        rested = true;
        if (m_isOnGreen || m_wasOnGreen)
          StopInGreen();
        else
          Stop();
      }
    } else if (m_stopedTimer > 0) {
      m_stopedTimer -= dt;
    }

    // The ball's only gravity: toward the centre, plain weight up to a height of 10, then growing with height.
    if (!rested) {
      const float g = app().physics().gravity().y;
      const float pull = g * rigidbody->mass() * std::max(1.0f, height() / 10.0f);
      rigidbody->AddForce(m_up * pull);
    }
  }
  UpdatePictureSize();
}

void Ball::UpdatePictureSize() {
  const float h = height();
  float width = 0.15f;
  Engine::Vec3 scale = m_baseScale;
  if (h > m_minHeightForSizeUpdate) {
    const float s = (h - m_minHeightForSizeUpdate) * m_sizePerHeight;
    scale += Engine::Vec3(s, s, s);
    width = 0.15f + 0.15f * s;
  }
  if (m_renderer) m_renderer->transform().SetLocalScale(m_holeEntered ? scale : scale * m_pictureScale);
  if (m_trailRenderer) m_trailRenderer->widthMultiplier = width;
}

void Ball::LateUpdate() {
  if (!m_renderer) return;
  Engine::Transform& picture = m_renderer->transform();
  const float z = picture.position().z;
  if (m_holeEntered) {
    // Holed: the picture glides over the cup's middle and drops into it, wherever the ball's body came to be.
    const float t = std::clamp((static_cast<float>(app().time().time()) - m_dropStart) / DropSeconds, 0.0f, 1.0f);
    const Engine::Vec3 cup = m_holeEntered->TransformPoint({InCup.x, InCup.y, 0});
    const float across = 1 - (1 - t) * (1 - t); // quickly over the middle
    const float down = t * t;                   // then falling
    const Engine::Vec3 from = m_dropFrom;
    const Vec2 up = Length(Vec2(cup.x, cup.y) - m_gravityCenter) > 1e-5f
                        ? glm::normalize(Vec2(cup.x, cup.y) - m_gravityCenter)
                        : Vec2(0, 1);
    const Vec2 tangent{up.y, -up.x};
    const Vec2 offset{from.x - cup.x, from.y - cup.y};
    const float along = glm::dot(offset, tangent) * (1 - across), above = glm::dot(offset, up) * (1 - down);
    const Vec2 at = Vec2(cup.x, cup.y) + tangent * along + up * above;
    picture.SetPosition({at.x, at.y, z});
    // A ball drawn larger on the green shrinks to its own size as it falls, to fit the cup.
    picture.SetLocalScale(m_baseScale * (m_dropScale + (1 - m_dropScale) * t));
    return;
  }
  if (m_pictureScale == 1) {
    const Engine::Vec3 local = picture.localPosition();
    if (local.x != 0 || local.y != 0) picture.SetLocalPosition({0, 0, local.z});
    return;
  }
  // A picture drawn larger still rests where the ball touches the ground.
  const Engine::Vec3 p = transform().position();
  const Vec2 at = Vec2(p.x, p.y) + m_up * (Radius * (m_pictureScale - 1));
  picture.SetPosition({at.x, at.y, z});
}

// --- contacts ---------------------------------------------------------------------------------------------

void Ball::Snap(const Engine::Physics::Collision2D& collision) {
  if (collision.contactCount() < 1) return;
  const auto& c = collision.GetContact(0);
  rigidbody->SetPosition(c.point + c.normal * 0.1f);
}

void Ball::StopInGreenOr(void (Ball::*otherwise)()) {
  // Once the ball has rested on a green, sand and water no longer end the game: they hand it back to the green.
  if (m_wasOnGreen)
    StopInGreen();
  else
    (this->*otherwise)();
}

void Ball::OnCollisionEnter2D(const Engine::Physics::Collision2D& collision) {
  if (!m_playing || !rigidbody) return;
  WorldElement* element = collision.gameObject().GetComponent<WorldElement>();
  if (!element) return;

  const Vec2 velocity = rigidbody->velocity();
  const float speed = Length(velocity);
  if (SqrLength(velocity) > 13.0f && VibrationOn()) Engine::Haptics::Play(Engine::Haptics::Impact::Light);

  // Other minus ball, before the response: -r is how the ball came in.
  const Vec2 r = collision.relativeVelocity;
  const float impact = SqrLength(r);
  const float t = DestroySqrSpeed();
  const Vec2 position = rigidbody->position();
  const Type type = element->worldElementType();

  switch (type) {
  case Type::Fair:
    m_isOnGreen = false;
    if (m_isInWater) {
      rigidbody->SetVelocity(-r);
    } else if (collision.contactCount() > 0) {
      const Vec2 land = collision.GetContact(0).point;
      if (feedback) {
        if (UseNewFXs()) feedback->PlayLandParticles(land, speed);
        feedback->PlayLandFairwayParticles(0, land, speed);
      }
      if (impact > 1.0f) PlaySound(m_hitGrassSound);
    }
    break;
  case Type::Bunker:
    PlaySound(m_hitGrassSound);
    if (m_isPerfect && impact > t) break; // a fast perfect ball skips off sand like off the ground
    m_isOnGreen = false;
    Snap(collision);
    if (feedback) feedback->PlayLandSandParticles(0, rigidbody->position(), speed);
    StopInGreenOr(&Ball::Stop);
    break;
  case Type::Water:
    m_isOnGreen = false;
    rigidbody->SetVelocity(-r);
    Snap(collision);
    if (feedback) feedback->PlayLandWaterParticles(rigidbody->position(), speed);
    PlaySound(m_hitWaterSound);
    StopInGreenOr(&Ball::StopInWater);
    break;
  case Type::Obstacle:
    m_isOnGreen = false;
    if (m_isPerfect && !element->isDestroyed() && impact > t) {
      const Vec2 through = -0.8f * r;
      rigidbody->SetVelocity(through);
      Snap(collision);
      element->Deactivate(through);
      PlaySlowMotion();
      // The jolt of the break, unless the player asked for less motion (or turned shakes down).
      const float shake =
          Quillo::Feedback::Comfort::ReducedMotion() ? 0.0f : Quillo::Feedback::Comfort::ShakeStrength();
      if (m_mainCamera && shake > 0)
        Tween::ShakePosition(m_mainCamera->transform(), 0.4f, 2.0f * shake, 10, 90.0f, true,
                             Engine::Tweening::ShakeRandomness::Full)
            .SetSnapping(true)
            .SetUpdate(true);
      PlaySound(m_explodeObstacleSound);
    } else if (impact > 1.0f) {
      PlaySound(m_hitObstacleSound); // the engine's bounce stands
    }
    break;
  case Type::Green: {
    if (impact > 1.0f) PlaySound(m_hitGrassSound);
    if (!m_isOnGreen) {
      // A soft first touch on a green loses most of its speed, so an approach shot stays on it.
      if (SqrLength(velocity) < m_stopOnGreenVelocity * m_stopOnGreenVelocity) rigidbody->SetVelocity(velocity * 0.1f);
      if (feedback) feedback->PlayLandGreenParticles(0, position, speed);
      m_isOnGreen = true;
    }
    GreenMesh* green = collision.gameObject().GetComponent<GreenMesh>();
    if (green != m_green.Get()) {
      m_green = green;
      m_touchGreenTime = static_cast<float>(app().time().time());
    }
    break;
  }
  default:
    break;
  }
  onLand.Raise(type);
}

void Ball::OnTriggerEnter2D(Engine::Physics::Collider2D& other) {
  WorldElement* element = other.gameObject().GetComponent<WorldElement>();
  if (!element) return;
  switch (element->worldElementType()) {
  case Type::Bird:
    element->Deactivate(rigidbody ? rigidbody->velocity() : Vec2(0, 0));
    if (feedback) feedback->PlayBirdSmashParticles();
    if (!isPlayingOrbitShot) PlaySound(m_hitBirdSound);
    break; // the ball flies on
  case Type::Hole:
    if (!m_holeEntered) {
      m_holeEntered = &other.transform();
      m_dropStart = static_cast<float>(app().time().time());
      m_dropFrom = m_renderer ? m_renderer->transform().position() : transform().position();
      m_dropScale = m_pictureScale;
    }
    PlaySound(m_enterHoleSound);
    if (Hole* hole = other.gameObject().GetComponent<Hole>()) hole->PlayAnimation();
    StopInHole();
    break;
  default:
    break;
  }
}

// --- stops ------------------------------------------------------------------------------------------------

void Ball::Play(bool isPerfect) {
  m_playing = true;
  m_isPerfect = isPerfect;
}

void Ball::Stop() {
  rigidbody->SetVelocity({0, 0});
  rigidbody->SetAngularVelocity(0);
  m_playing = false;
  onStop.Raise();
}

void Ball::StopInWater() {
  // Still pulled down but held back by the water: it sinks slowly through the surface to the pond floor.
  m_isInWater = true;
  gameObject().SetLayer(WorldLayers::SunkBall);
  rigidbody->SetAngularVelocity(0);
  rigidbody->SetVelocity({0, 0});
  rigidbody->SetDrag(10);
  m_playing = false;
  onStop.Raise();
}

void Ball::StopInGreen() {
  // The ball stays in play for the putts.
  m_useGravity = false;
  m_isOnGreen = m_wasOnGreen = true;
  rigidbody->SetVelocity({0, 0});
  rigidbody->SetAngularVelocity(0);
  onGreen.Raise(m_green.Get());
}

void Ball::StopInHole() {
  rigidbody->SetVelocity({0, 0});
  rigidbody->SetAngularVelocity(0);
  m_playing = false;
  onStopInHole.Raise(static_cast<float>(app().time().time()) - m_touchGreenTime);
}

void Ball::ResetBall() {
  isPlayingOrbitShot = false;
  m_playing = m_isInWater = m_isOnGreen = m_wasOnGreen = m_isPerfect = false;
  // The rest timer of the last game drains at the tee to a small, varying remainder; a new game starts from 0.
  m_stopedTimer = 0;
  m_useGravity = true;
  m_holeEntered = nullptr;
  // A new game has touched no green yet: the time to the hole counts from this game's first touch, even on the
  // green the last game ended on.
  m_green = Engine::Ref<GreenMesh>();
  m_touchGreenTime = 0;
  m_pictureScale = 1;
  if (m_renderer) {
    const Engine::Vec3 local = m_renderer->transform().localPosition();
    m_renderer->transform().SetLocalPosition({0, 0, local.z});
  }
  gameObject().SetLayer(WorldLayers::Ball);
  if (!rigidbody) return;
  rigidbody->SetDrag(0);
  rigidbody->SetVelocity({0, 0});
  rigidbody->SetRotation(0);
  rigidbody->SetAngularVelocity(0);
  rigidbody->SetAngularDrag(m_baseAngularDrag);
}

// --- looks ------------------------------------------------------------------------------------------------

void Ball::SetTrailRotation(float degrees) {
  if (!m_trailRenderer || !rigidbody) return;
  Engine::Transform& t = m_trailRenderer->transform();
  const Vec2 p = rigidbody->position();
  t.SetPosition({p.x, p.y, -0.1f});
  t.SetRotationZ(degrees);
}

void Ball::PlaySlowMotion() {
  // A moment of near stillness, then time picks up again. The recovery runs on the scaled clock, so it takes
  // far longer than its nominal length; it always ends at a physics step of 0.02 s.
  for (Tween* t : {&m_timeScaleTween, &m_fixedTimeScaleTween, &m_timeScaleDip, &m_fixedTimeScaleDip})
    if (t->IsActive()) t->Kill();
  Engine::Time& time = app().time();
  auto getScale = [&time] { return time.timeScale; };
  auto setScale = [&time](float v) { time.timeScale = v; };
  auto getStep = [&time] { return time.fixedDeltaTime; };
  auto setStep = [&time](float v) { time.fixedDeltaTime = v; };

  m_timeScaleDip = Tween::To(this, getScale, setScale, 0.01f, 0.01f).SetEase(Ease::InSine).OnComplete([=, this] {
    m_timeScaleTween = Tween::To(this, getScale, setScale, 1.0f, 0.05f).SetEase(Ease::InSine);
  });
  m_fixedTimeScaleDip = Tween::To(this, getStep, setStep, 0.001f, 0.01f).SetEase(Ease::InSine).OnComplete([=, this] {
    m_fixedTimeScaleTween = Tween::To(this, getStep, setStep, 0.02f, 0.05f).SetEase(Ease::InSine);
  });
}

void Ball::ChangeColor() {
  if (!m_context || !m_context->datas || !m_context->assets) return;
  const int id = m_context->datas->selectedBallId();
  const auto& balls = m_context->assets->balls;
  if (m_renderer && id >= 0 && id < static_cast<int>(balls.size()))
    m_renderer->color = balls[static_cast<std::size_t>(id)].ballColor;
  if (!feedback) return;
  if (id == 1)
    feedback->OnSetGoldenBallFeedbacks();
  else
    feedback->StopGoldenBallParticles();
}

// --- settings ---------------------------------------------------------------------------------------------

bool Ball::VibrationOn() const { return m_context && m_context->datas && m_context->datas->isVibrationActive(); }

float Ball::DestroySqrSpeed() const {
  return m_context && m_context->config ? m_context->config->game.ballSqrSpeedToDestroyObstacles : 100.0f;
}

bool Ball::UseNewFXs() const { return m_context && m_context->config && m_context->config->game.useNewFXs; }

void Ball::PlaySound(Engine::Audio::AudioSource* source) {
  if (source) source->Play();
}
