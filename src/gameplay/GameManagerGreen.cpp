// The putting game of GameManager: a driven ball that rests on a green turns the game into putting. The camera
// frames the green, the golfer walks to the ball, and the player drags back from the ball to aim a putt, shown
// by the prediction dots; the release plays the putt swing, whose strike sends the ball. A putt that rests
// outside the hole comes back as another green landing (the main scene then offers to give up or try again
// from the first landing spot); one that drops in scores a Birdie.
//
// Bad input: the putt is armed only while the game waits for it, so a second release, a release after giving
// up or a stray strike never putts twice. Losing the window's focus in the middle of a drag cancels the aim (a
// finger lifted while the game is in the background is forgotten by the touch surface); the putt is armed again
// when the focus comes back. A drag released outside the window putts with its last aim, capped like any other.
#include "gameplay/GameManager.h"

#include "data/GameConfig.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Haptics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Application.h"
#include "gameplay/Ball.h"
#include "gameplay/CameraManager.h"
#include "gameplay/GameContext.h"
#include "gameplay/GameplaySeams.h"
#include "gameplay/GeometryHelper.h"
#include "gameplay/GreenPlay.h"
#include "gameplay/HighScoreFX.h"
#include "gameplay/InputManager.h"
#include "gameplay/PuttPredictor.h"
#include "gameplay/ShotArea.h"
#include "world/GreenMesh.h"
#include "world/PlanetManager.h"
#include "world/WorldLayers.h"

#include <cmath>

using Engine::Vec2;
using Engine::Vec3;

namespace Quillo {

// Collects the dots and listens to the window's focus; called once at start-up.
void GameManager::StartGreenPlay() {
  m_predictionDots.clear();
  if (m_predictionLocalPivot) {
    m_predictionDots =
        m_predictionLocalPivot->gameObject().GetComponentsInChildren<Engine::Render::SpriteRenderer>(true);
  }
  if (m_predictionWorldPivot) m_predictionWorldPivot->gameObject().SetActive(false);
  m_focusHandle = app().input().onFocusChanged.Subscribe([this](bool focused) { OnFocusChanged(focused); });
}

void GameManager::EndGreenPlay() {
  app().input().onFocusChanged.Unsubscribe(m_focusHandle);
  m_focusHandle = 0;
  DisarmPutt();
}

void GameManager::GreenLanding(GreenMesh* green) {
  if (m_gameState == GameState::Green) {
    // A putt came to rest outside the hole (or ran into water or sand, which hand the ball back to the green).
    m_puttRolling = false;
    onOtherGreenLanding.Raise();
    return;
  }
  if (m_gameState != GameState::Fairway) return;

  if (UseNewFXs() && m_highScoreFX) m_highScoreFX->gameObject().SetActive(false);
  m_gameState = GameState::Green;
  Vec2 ball{0, 0};
  if (m_ball && m_ball->rigidbody) {
    ball = m_ball->rigidbody->position();
    m_greenLandingPosition = {ball.x, ball.y, m_ball->transform().position().z};
  }

  // The dots' frame is the view's frame as it is now, turned with the ball around the planet: x along the ground
  // in the way of play, y away from the centre. Putts are aimed in the same frame, so they fly where the dots say.
  m_puttFrameAngle = m_camera ? m_camera->targetAngle() : m_lastAngle;
  if (m_predictionWorldPivot) {
    m_predictionWorldPivot->gameObject().SetActive(true);
    m_predictionWorldPivot->SetPosition({ball.x, ball.y, m_predictionWorldPivot->position().z});
    m_predictionWorldPivot->SetRotationZ(m_puttFrameAngle);
  }
  m_puttPending = m_puttRolling = false;
  ArmPutt();
  PrepareGreenShot({0, 0}, false);

  if (green && m_camera) {
    float middle = 0, width = 0;
    const Vec2 midpoint = green->GetLimits(middle, width);
    m_camera->SetGreenView(midpoint, GreenPlay::CameraAngleForGreen(middle, m_totalRotation), width);
  }
  // Framed whole, the green is far wider than the ball and the golfer: they are drawn larger to be seen.
  m_greenDrawScale = GreenPlay::GreenDrawScale(m_camera ? m_camera->targetOrthographicSize() : 5.0f);
  if (m_ball) m_ball->SetPictureScale(m_greenDrawScale);
  WalkGolferToBall(green);
  onFirstGreenLanding.Raise();
}

void GameManager::WalkGolferToBall(GreenMesh* green) {
  if (m_golferPlanetPivot) m_golferPlanetPivot->SetLocalRotationZ(m_lastAngle);
  if (m_golferBallPivot) {
    const float r = m_ball && m_ball->rigidbody ? glm::length(m_ball->rigidbody->position() - PlanetCenter()) : 0.0f;
    // Drawn larger about the ball's picture, which rests on the ground: the club still meets the ball drawn
    // and the feet stay on the turf.
    const float k = m_greenDrawScale;
    m_golferBallPivot->SetLocalPosition({0, r + Ball::Radius * (k - 1), 0});
    const Vec2 centre = PlanetCenter();
    const bool back = green && GreenPlay::GolferFacesBack(green->GetHoleAngle({centre.x, centre.y, 0}), m_lastAngle);
    m_golferBallPivot->SetLocalScale({back ? -k : k, k, 1});
  }
  if (m_golferParent) m_golferParent->SetLocalPosition(m_golferBasePosition + m_golferGreenOffset);
  if (m_golfer) m_golfer->FadeIn();
}

float GameManager::GetGolferScaleSign() const {
  return !m_golferBallPivot || m_golferBallPivot->localScale().x >= 0 ? 1.0f : -1.0f;
}

// --- aiming -----------------------------------------------------------------------------------------------

void GameManager::ArmPutt() {
  if (!m_shotArea) return;
  DisarmPutt();
  m_releaseHandle = m_shotArea->onRelease.Subscribe([this] { PlayPuttAnimation(); });
  m_dragHandle = m_shotArea->onValueChangeScreen.Subscribe([this](Vec2 axis) { PrepareGreenShotTouch(axis); });
}

void GameManager::DisarmPutt() {
  if (m_shotArea) {
    if (m_releaseHandle) m_shotArea->onRelease.Unsubscribe(m_releaseHandle);
    if (m_dragHandle) m_shotArea->onValueChangeScreen.Unsubscribe(m_dragHandle);
  }
  m_releaseHandle = m_dragHandle = 0;
}

Engine::Routine GameManager::ArmPuttAfter(float seconds) {
  co_await Engine::WaitForSeconds(seconds);
  m_rearmRoutine = {};
  if (m_gameState == GameState::Green && m_playing && !m_puttPending && !m_puttRolling) ArmPutt();
}

void GameManager::PrepareGreenShotTouch(Vec2 axis) {
  // The touch surface and the input facade report the same drag; the facade reads zero while input is off.
  PrepareGreenShot(MobileJoyPad::InputManager::singleton() ? MobileJoyPad::InputManager::AxisScreen() : axis, true);
}

PuttPredictor::Setup GameManager::PuttSetup() const {
  PuttPredictor::Setup setup;
  const GameConfig* config = m_context ? m_context->config : nullptr;
  setup.preview = PuttPredictor::PreviewFor(config ? config->game.puttType : 0);
  setup.greenShotPower = m_greenShotPower;
  setup.targetOrthographicSize = m_camera ? m_camera->targetOrthographicSize() : 5.0f;
  setup.gravity = app().physics().gravity();
  setup.fixedDeltaTime = app().time().fixedDeltaTime;
  setup.framesPerDot = m_framesPerDot;
  // The dots' frame: at the ball where it first rested, turned like the view. In it the path bends toward the
  // planet's centre and ends where a ball would land on the ground (the green, a border, an obstacle, a pond).
  const Vec3 origin = m_predictionWorldPivot ? m_predictionWorldPivot->position() : m_greenLandingPosition;
  const Vec2 pivot{origin.x, origin.y};
  const float frame = m_puttFrameAngle;
  if (m_planet) {
    setup.planetCentre = GreenPlay::ToFrame(PlanetCenter() - pivot, frame);
    setup.planetRadius = m_planet->endRadius();
  }
  constexpr std::uint32_t ground =
      (1u << WorldLayers::Terrain) | (1u << WorldLayers::Obstacles) | (1u << WorldLayers::WaterSurface);
  // Two words of capture fit inside the function object: the setup is made on every frame of a drag.
  setup.touchesGround = [this, pivot](Vec2 local) {
    // A little inside the ball's own radius, so the ball resting where the path starts is not already down.
    return app().physics().OverlapCircle(pivot + Helpers::Rotate(local, m_puttFrameAngle), Ball::Radius * 0.9f,
                                         ground) != nullptr;
  };
  return setup;
}

void GameManager::PrepareGreenShot(Vec2 axis, bool isThumbDown) {
  const PuttPredictor::Setup setup = PuttSetup();
  m_greenShotAxis = PuttPredictor::Aim(setup, axis, isThumbDown, m_predictionLocalPivot, m_predictionDots);
  // The dots are two thirds of the ball, drawn as large as the ball is on this green.
  const float dotScale = DotToBall * m_greenDrawScale;
  for (Engine::Render::SpriteRenderer* dot : m_predictionDots)
    if (dot) dot->transform().SetLocalScale({dotScale, dotScale, 1});
}

void GameManager::PlayPuttAnimation() {
  if (m_gameState != GameState::Green || !m_playing) return;
  DisarmPutt();
  m_puttPending = true;
  SwingWhenReady(&IGolfer::PlayPuttAnimation);
}

void GameManager::GreenShot() {
  // Only the strike of a putt swing asked for on this green sends the ball.
  if (m_gameState != GameState::Green || !m_puttPending) return;
  m_puttPending = false;
  m_puttRolling = true;
  if (m_predictionWorldPivot) m_predictionWorldPivot->gameObject().SetActive(false);
  if (m_ball) {
    m_ball->SetUseGravity(true);
    if (Engine::Physics::Rigidbody2D* body = m_ball->rigidbody) {
      body->SetAngularDrag(1);
      body->SetDrag(0);
      body->SetVelocity(Helpers::Rotate(m_greenShotAxis, m_puttFrameAngle));
    }
  }
  if (VibrationOn()) Engine::Haptics::Play(Engine::Haptics::Impact::Medium);
  if (m_puttSource) m_puttSource->Play();
}

void GameManager::OneMoreChance() {
  if (m_gameState != GameState::Green || !m_playing || m_puttPending || m_puttRolling) {
    Engine::Log::Debug("gameplay", "second try ignored: no putt has come to rest");
    return;
  }
  onDecision.Raise('c');
  PrepareGreenShot({0, 0}, false);
  if (m_ball) {
    if (Engine::Physics::Rigidbody2D* body = m_ball->rigidbody) {
      body->SetPosition({m_greenLandingPosition.x, m_greenLandingPosition.y});
      body->SetVelocity({0, 0});
      body->SetAngularVelocity(0);
    }
  }
  if (m_predictionWorldPivot) m_predictionWorldPivot->gameObject().SetActive(true);
  if (m_rearmRoutine) StopRoutine(m_rearmRoutine);
  m_rearmRoutine = StartRoutine(ArmPuttAfter(0.2f));
}

void GameManager::OnFocusChanged(bool focused) {
  if (!focused) {
    // A drag cut short by the background is not a putt: forget its aim and listen again once back.
    m_rearmAfterFocus = puttArmed();
    if (m_rearmAfterFocus) {
      DisarmPutt();
      PrepareGreenShot({0, 0}, false);
    }
    return;
  }
  if (m_rearmAfterFocus && m_gameState == GameState::Green && m_playing && !m_puttPending && !m_puttRolling) ArmPutt();
  m_rearmAfterFocus = false;
}

} // namespace Quillo
