#pragma once
// A game of golf on a small planet made in the test: the real game scene (ball, game manager, stand-ins) over
// a planet built from a handful of arcs with the standard centre and radius, so the ball's tee is where the
// game puts it. Tuning and catalogue are the built-in defaults, the player's data a fresh record in memory.
#include "app/GameplayScene.h"
#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/HeadlessDriver.h"
#include "gameplay/AimArrow.h"
#include "gameplay/Ball.h"
#include "gameplay/FeedbackManager.h"
#include "gameplay/GameContext.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameplaySeams.h"
#include "gameplay/ShotArea.h"
#include "gameplay/StandIns.h"
#include "support/PlanetFixture.h"
#include "world/PlanetLoader.h"
#include "world/PlanetManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace GameplayTest {

using Type = WorldElement::WorldElementType;
using Kind = PlanetAsset::Kind;
using State = Quillo::GameManager::GameState;
using Hole = Quillo::GameManager::HoleScores;

// The arrow the tests stop where they like.
class FixedArrow final : public Engine::Component, public Quillo::IAimArrow {
public:
  float angle = 30;
  void StopArrow() override {}
  float GetShotAngle() const override { return angle; }
};

// A planet with the standard centre and radius, arcs laid by game angle as PlanetFixture lays them.
inline PlanetAsset StandardPlanet(std::vector<PlanetAsset::Arc> arcs) {
  PlanetAsset p = PlanetFixture::Planet(std::move(arcs), PlanetAsset::StandardRadius);
  p.center = {0, PlanetAsset::StandardCenterY};
  p.birds.clear();
  return p;
}

class GameplayFixture : public ::testing::Test {
protected:
  Engine::Testing::HeadlessDriver driver;
  Engine::Preferences preferences;
  Quillo::GameConfig config;
  Quillo::GameAssets assets;
  std::unique_ptr<Quillo::GameDatas> datas;
  Quillo::GameContext context;
  Quillo::GameplayScene game;
  PlanetManager* planet = nullptr;
  FixedArrow* arrow = nullptr;
  // Pictures, trails and particles, for tests that look at the drawn frame.
  bool withEffects = false;
  // The developer's shortcuts of a --debug run.
  bool debugControls = false;

  // Builds the scene and runs its first frame (the game manager starts). Without `fixedArrow` the scene's
  // aim arrow swings as in the game.
  void Build(const PlanetAsset& asset, bool fixedArrow = true) {
    WorldElement::deactivatedElements().clear();
    datas = std::make_unique<Quillo::GameDatas>(::testing::TempDir() + "gameplay_product.sav", preferences);
    context.config = &config;
    context.assets = &assets;
    context.datas = datas.get();
    context.preferences = &preferences;
    if (beforeBuild) beforeBuild();
    driver.RegisterScene("Gameplay", [this, asset, fixedArrow](Engine::Scene& scene) {
      Quillo::GameplaySceneOptions options;
      options.withEffects = withEffects;
      options.debugControls = debugControls;
      game = Quillo::BuildGameplayScene(scene, context, options);
      planet = &PlanetLoader::Build(scene, &game.gameManager->transform(), asset);
      game.gameManager->m_planet = planet;
      if (fixedArrow) {
        arrow = &scene.CreateObject("FixedArrow").AddComponent<FixedArrow>();
        game.gameManager->m_mainPanel = arrow;
        // The scene's own arrow panel is left out of the picture.
        if (game.arrow) game.arrow->gameObject().SetActive(false);
      }
      if (afterBuild) afterBuild(scene);
    });
    ASSERT_TRUE(driver.LoadScene("Gameplay"));
    driver.Frames(1);
  }

  Quillo::GameManager& gm() { return *game.gameManager; }
  Ball& ball() { return *game.ball; }
  Engine::Physics::Rigidbody2D& body() { return *game.ball->rigidbody; }
  Engine::Vec2 Centre() const { return {0, PlanetAsset::StandardCenterY}; }

  // A point `height` above the surface radius at a game angle.
  Engine::Vec2 At(float gameAngle, float height) const {
    const float a = gameAngle * 0.017453292f;
    const float r = PlanetAsset::StandardRadius + height;
    return Centre() + Engine::Vec2(-std::sin(a) * r, std::cos(a) * r);
  }
  // The ball's velocity along the surface (clockwise) and away from the centre at a game angle.
  Engine::Vec2 Along(float gameAngle, float clockwise, float up) const {
    const float a = gameAngle * 0.017453292f;
    const Engine::Vec2 upDir(-std::sin(a), std::cos(a));
    const Engine::Vec2 cw(upDir.y, -upDir.x);
    return cw * clockwise + upDir * up;
  }

  // The drive: armed after 0.5 s, the tap at `angle`, the golfer strikes at the end of its swing.
  void Drive(float angle) {
    arrow->angle = angle;
    ASSERT_TRUE(driver.FramesUntil([&] { return gm().armed(); }, 60));
    driver.Primary();
    ASSERT_TRUE(driver.FramesUntil([&] { return gm().gameState() == State::Fairway; }, 120));
  }

  // Launches the game without the swing and puts the ball where the test wants it (in play, state Fairway).
  void PlaceInPlay(Engine::Vec2 position, Engine::Vec2 velocity, bool perfect = false) {
    gm().StartGame(30);
    body().SetPosition(position);
    body().SetVelocity(velocity);
    ball().Play(perfect);
  }

  std::function<void()> beforeBuild;
  std::function<void(Engine::Scene&)> afterBuild;
};

} // namespace GameplayTest
