#pragma once
// Builds a golfer figure from the catalogue: a small skeleton of bones (hips, head, arms, club) carrying
// vector pictures from art/golfer, tinted with the golfer's look (skin, hair, shirt, trousers, shoes, hat) and
// dressed with its hat and accessory. A few characters have their own build (hair, body, legs); everyone
// else shares the standard one. The swings animate the bones by their names, so every golfer plays the same
// animations.
//
// The figure faces the player with the target to the right; its origin is between the feet on the ground, and
// the ball sits at TeeBall from it.
#include "engine/core/Math.h"

#include <string>

namespace Engine {
class GameObject;
class Scene;
class Transform;
} // namespace Engine

namespace Quillo {
struct GolferData;
class GameAssets;
} // namespace Quillo

class GolferRig final {
public:
  // The drawn golfer is this many world units per unit of its design (about 1.25 units tall).
  static constexpr float Scale = 1.3f;
  // The ball's centre from the golfer's origin when the club rests behind it.
  static constexpr Engine::Vec2 TeeBall{0.26f, 0.10f};
  // Drawing order of the golfer's pictures (they span about 20 orders from here), above the planet and below
  // the ball.
  static constexpr int BaseOrder = 20;
  static constexpr const char* Controller = "anim/golfer.controller";

  // Bone paths the animations use, from the golfer's object.
  static constexpr const char* RigPath = "Rig";
  static constexpr const char* HipsPath = "Rig/Hips";
  static constexpr const char* HeadPath = "Rig/Hips/Head";
  static constexpr const char* ArmsPath = "Rig/Hips/Arms";
  static constexpr const char* ClubPath = "Rig/Hips/Arms/Club";

  // The golfer with its Golfer and Animator components, under `parent`.
  static Engine::GameObject& Build(Engine::Scene& scene, Engine::Transform* parent, const Quillo::GolferData& golfer);
  // Every golfer of the catalogue as a prefab under its prefab name.
  static void RegisterPrefabs(const Quillo::GameAssets& assets);
};
