#pragma once
// A trigger around the camera that tells the scene when something comes close to it (and when it leaves), so
// an effect can react to the ball flying past the lens.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>

class CamerProximity final : public Engine::Component {
public:
  float proximityDistance = 5; // the trigger's radius as the scene sizes it
  std::string targetTag = "Ball";
  bool isInProximity = false;

  Engine::Event<> onProximity;
  Engine::Event<> onProximityExit;

  void OnTriggerEnter2D(Engine::Physics::Collider2D& other) override;
  void OnTriggerExit2D(Engine::Physics::Collider2D& other) override;
};
