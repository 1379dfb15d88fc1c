// The golf camera over whole drives in the real game scene on the first world's planet: from the strike to the
// ball's rest, low and high, weak and strong, perfect or not, the ball stays in the view.
#include "app/GameplayScene.h"
#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/testing/HeadlessDriver.h"
#include "gameplay/AimArrow.h"
#include "gameplay/Ball.h"
#include "gameplay/CameraManager.h"
#include "gameplay/GameContext.h"
#include "gameplay/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <vector>

namespace {

using State = Quillo::GameManager::GameState;

struct Drive {
  float arrow;  // degrees, or Perfect
  int upgrades; // strength, speed and bounce levels
};
// The middle of the perfect window.
constexpr float Perfect = -1;

std::ostream& operator<<(std::ostream& out, const Drive& d) {
  if (d.arrow == Perfect) return out << "perfect, upgrades " << d.upgrades;
  return out << "arrow " << d.arrow << ", upgrades " << d.upgrades;
}

// Where the ball was drawn on every frame of one drive, from the strike until it rests (or lands on a green).
struct Flight {
  std::size_t frames = 0;
  std::size_t outsideCentre = 0; // outside the central 90 % of the view
  std::vector<bool> onScreen;    // inside the view at all, frame by frame
  float highest = 0;
};

class CameraFollowTest : public ::testing::TestWithParam<Drive> {
protected:
  Engine::Testing::HeadlessDriver driver;
  Engine::Preferences preferences;
  Quillo::GameConfig config = Quillo::GameConfig::Load();
  Quillo::GameAssets assets = Quillo::GameAssets::Load();
  Quillo::GameDatas datas{::testing::TempDir() + "camera_follow.sav", preferences};
  Quillo::GameContext context{&config, &assets, &datas, &preferences, {}};
  Quillo::GameplayScene game;
  Flight f;

  void Play(const Drive& d) {
    for (int upgrade = 0; upgrade < 3; ++upgrade)
      datas.SetUpgradeLevel(upgrade, d.upgrades);
    driver.RegisterScene("Drive", [this](Engine::Scene& scene) { game = Quillo::BuildGameplayScene(scene, context); });
    ASSERT_TRUE(driver.LoadScene("Drive"));
    driver.Frames(1);
    Quillo::GameManager& gm = *game.gameManager;
    ASSERT_TRUE(driver.FramesUntil([&] { return gm.armed(); }, 120));
    // The arrow caught where the case wants it, then a finger on the play area.
    const float angle =
        d.arrow != Perfect ? d.arrow : 0.5f * (config.game.minPerfectAngle + config.game.maxPerfectAngle);
    game.arrow->m_arrowAnimator->SetEnabled(false);
    game.arrow->m_shotArrow->transform().SetLocalRotationZ(angle);
    driver.Tap({200, 300});
    ASSERT_TRUE(driver.FramesUntil([&] { return gm.gameState() == State::Fairway; }, 120)) << "no strike";
    const Engine::Render::Camera& camera = *game.camera->m_camera;
    driver.FramesUntil(
        [&] {
          if (!gm.playing() || gm.gameState() != State::Fairway) return true;
          const Engine::Vec3 v = camera.WorldToViewportPoint(game.ball->transform().position());
          ++f.frames;
          f.outsideCentre += v.x < 0.05f || v.x > 0.95f || v.y < 0.05f || v.y > 0.95f;
          f.onScreen.push_back(v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1);
          f.highest = std::max(f.highest, game.ball->height());
          return false;
        },
        60 * 60);
  }
};

TEST_P(CameraFollowTest, BallStaysInViewFromTheStrikeToItsRest) {
  ASSERT_NO_FATAL_FAILURE(Play(GetParam()));
  ASSERT_GT(f.frames, 60u) << "the drive did not fly";
  // A ball that leaves the club or a bounce at hundreds of units a second is ahead of the view for a step or
  // two; otherwise it is well inside the screen.
  EXPECT_LE(f.outsideCentre, f.frames / 10) << "of " << f.frames << " frames, highest " << f.highest;
  // The last second before it stops: the landing and the roll are on screen.
  std::size_t offScreen = 0;
  for (std::size_t i = f.onScreen.size() - 60; i < f.onScreen.size(); ++i)
    offScreen += !f.onScreen[i];
  EXPECT_LE(offScreen, 6u) << "off screen in the last second";
}

INSTANTIATE_TEST_SUITE_P(Drives, CameraFollowTest,
                         ::testing::Values(
                             // No upgrades: a topped drive that skims the fairway, low, perfect, high, steepest.
                             Drive{0, 0}, Drive{12, 0}, Drive{Perfect, 0}, Drive{45, 0}, Drive{60, 0},
                             // High upgrades: the ball leaves at hundreds of units a second and climbs as high.
                             Drive{6, 20}, Drive{20, 20}, Drive{Perfect, 20}, Drive{50, 20}));

} // namespace
