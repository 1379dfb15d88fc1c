// The putting game through the real touch path: a ball resting on a green turns the game to putting, a drag
// aims (the dots follow), the release putts through the golfer's swing, and the hole scores. Also the hole
// scores of a drive, the second try, and what a drag cut short by the background or released outside the
// window does.
#include "GameplayFixture.h"

#include "app/AutoplayPutter.h"
#include "data/GameConfig.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/Ball.h"
#include "gameplay/CameraManager.h"
#include "gameplay/Golfer.h"
#include "gameplay/GreenPlay.h"
#include "gameplay/PuttPredictor.h"
#include "gameplay/ShotArea.h"
#include "world/GreenMesh.h"
#include "world/TerrainGeometry.h"

#include <cmath>

namespace GameplayTest {
namespace {

using Engine::Vec2;

class GreenPlayTest : public GameplayFixture {
protected:
  static constexpr float GreenStart = -30, GreenWidth = 3;

  void SetUp() override {
    // Fairway from the tee, a green from -30 to -33 degrees with its hole in the middle, fairway after it.
    Build(StandardPlanet({PlanetFixture::Arc(Kind::Fair, -0.5f, 29.5f),
                          PlanetFixture::Arc(Kind::Green, GreenStart, GreenWidth),
                          PlanetFixture::Arc(Kind::Fair, GreenStart - GreenWidth, 30)}));
    for (WorldElement* e : planet->m_worldElements)
      if (e->worldElementType() == Type::Green) green = e->GetComponent<GreenMesh>();
    ASSERT_NE(green, nullptr);
    holeAngle = green->GetHoleAngle({Centre().x, Centre().y, 0});
    strikeHandle = Golfer::onShoot().Subscribe([this] { ++strikes; });
    gm().onFirstGreenLanding.Subscribe([this] { ++firstLandings; });
    gm().onOtherGreenLanding.Subscribe([this] { ++otherLandings; });
    gm().onHoleLanding.Subscribe([this](Hole h) { holes.push_back(h); });
    gm().onGameOver.Subscribe([this] { ++gameOvers; });
    driver.Frames(30); // the ball settles on the tee
  }

  // A drive tapped from the tee, the ball then put down `height` above the green at `angle` to rest there.
  void RestOnGreenAt(float angle, float height = 0.3f) {
    Drive(20);
    body().SetPosition(At(angle, height));
    body().SetVelocity({0, 0});
    ASSERT_TRUE(driver.FramesUntil([&] { return gm().gameState() == State::Green; }, 600));
  }

  // Moves the driven ball to `angle`, `height` above the surface, and sends it off at `velocity`. The planet
  // frame first takes in the jump (it would turn a velocity given at once by the whole jump).
  void PutInPlay(float angle, float height, Vec2 velocity) {
    body().SetPosition(At(angle, height));
    body().SetVelocity({0, 0});
    driver.Frames(1);
    body().SetPosition(At(angle, height));
    body().SetVelocity(velocity);
  }

  Vec2 HoleWorld() const {
    const Engine::Vec3 p = green->m_hole->position();
    return {p.x, p.y};
  }
  // The hole seen from the ball in the frame putts are aimed in.
  Vec2 HoleFromBall() { return Quillo::GreenPlay::ToFrame(HoleWorld() - body().position(), gm().puttFrameAngle()); }

  Quillo::PuttPredictor::Setup PuttSetup() {
    Quillo::PuttPredictor::Setup s;
    s.preview = Quillo::PuttPredictor::PreviewFor(config.game.puttType);
    s.greenShotPower = gm().m_greenShotPower;
    s.targetOrthographicSize = game.camera->targetOrthographicSize();
    s.gravity = driver.app().physics().gravity();
    s.fixedDeltaTime = driver.app().time().fixedDeltaTime;
    s.framesPerDot = gm().m_framesPerDot;
    return s;
  }
  // The drag of a steady hand that chips the ball onto the hole at `degrees`.
  Vec2 ChipOntoHole(float degrees = 50) {
    Quillo::AutoplayPutter exact;
    exact.minChipDegrees = exact.maxChipDegrees = degrees;
    exact.lengthError = exact.angleErrorDegrees = exact.shortOfHole = 0;
    Engine::Random random(1);
    return exact.Choose(HoleFromBall(), PuttSetup(), random).drag;
  }

  // A finger drag of `drag` screen fractions (the vector from the finger back to where it touched down), in
  // steps, one frame each; it stays down.
  Vec2 Drag(Vec2 drag, int steps = 8) {
    const float w = static_cast<float>(driver.app().screenWidth()), h = static_cast<float>(driver.app().screenHeight());
    const Vec2 start{w * 0.5f, h * 0.45f}; // screen pixels, y down
    driver.PointerDown(start);
    driver.Frames(1);
    Vec2 at = start;
    for (int k = 1; k <= steps; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(steps);
      at = start + Vec2(-drag.x * w * t, drag.y * h * t);
      driver.PointerMove(at);
      driver.Frames(1);
    }
    return at;
  }
  void Release(Vec2 at) {
    driver.PointerUp(at);
    driver.Frames(1);
  }
  void TearDown() override { Golfer::onShoot().Unsubscribe(strikeHandle); }
  // The golfer's strikes: a putt's release leads to exactly one.
  bool StrikesReach(int count) {
    return driver.FramesUntil([&] { return strikes >= count; }, 120) && strikes == count;
  }
  float FirstDotAlpha() { return gm().predictionDots().front()->color.a; }

  GreenMesh* green = nullptr;
  float holeAngle = 0;
  int firstLandings = 0, otherLandings = 0, gameOvers = 0, strikes = 0;
  Engine::EventHandle strikeHandle = 0;
  std::vector<Hole> holes;
};

TEST_F(GreenPlayTest, ABallRestingOnAGreenTurnsTheGameToPuttingFramedOnTheGreenWithTheGolferBesideIt) {
  struct Case {
    const char* where;
    float angle;
    float golferFacing;
  };
  const Case cases[] = {{"short of the hole", holeAngle + 0.6f, 1}, {"past the hole", holeAngle - 0.6f, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    gm().ResetGame();
    driver.Frames(2);
    firstLandings = 0;
    RestOnGreenAt(c.angle);
    EXPECT_EQ(firstLandings, 1);
    EXPECT_TRUE(gm().playing());
    EXPECT_TRUE(gm().puttArmed());
    EXPECT_NEAR(gm().greenLandingPosition().x, body().position().x, 1e-4f);
    // The camera frames the whole green, turned to its middle: the view is wider than the green's chord.
    EXPECT_FALSE(game.camera->followBall());
    EXPECT_NEAR(game.camera->targetAngle(), GreenStart - GreenWidth / 2, 0.05f);
    const float chord = 2 * PlanetAsset::StandardRadius * std::sin(GreenWidth / 2 * 0.017453292f);
    EXPECT_GT(game.camera->targetOrthographicSize() * game.camera->m_camera->aspect(), chord / 2);
    // The dots wait, invisible, at the ball.
    ASSERT_FALSE(gm().predictionDots().empty());
    EXPECT_TRUE(gm().m_predictionWorldPivot->gameObject().activeSelf());
    EXPECT_NEAR(gm().m_predictionWorldPivot->position().x, body().position().x, 1e-4f);
    EXPECT_EQ(FirstDotAlpha(), 0.0f);
    // The golfer walks over, to stand beside the ball, and faces the hole.
    EXPECT_NEAR(gm().m_golferPlanetPivot->localRotationZ(), gm().lastAngle(), 1e-4f);
    const Engine::Vec3 golfer = gm().m_golferParent->position();
    EXPECT_LT(glm::length(Vec2(golfer.x, golfer.y) - body().position()), 1.0f);
    EXPECT_EQ(gm().GetGolferScaleSign(), c.golferFacing);
  }
}

TEST_F(GreenPlayTest, ADragAimsWithTheDotsAndItsReleasePuttsOnceIntoTheHoleForABirdie) {
  RestOnGreenAt(holeAngle + 0.9f);
  const int before = strikes;
  const Vec2 aim = ChipOntoHole();
  const Vec2 at = Drag(aim);
  // The dots follow the drag: visible, on the flight the putt will take.
  EXPECT_GT(FirstDotAlpha(), 0.9f);
  const Engine::Vec3 dot = gm().predictionDots()[3]->transform().localPosition();
  EXPECT_GT(dot.x, 0.0f);
  EXPECT_GT(dot.y, 0.0f);
  EXPECT_EQ(strikes, before);

  Release(at);
  EXPECT_FALSE(gm().puttArmed());
  // A second release during the swing does nothing.
  driver.PointerDown(at);
  driver.Frames(1);
  Release(at);
  EXPECT_TRUE(StrikesReach(before + 1));

  ASSERT_TRUE(driver.FramesUntil([&] { return !holes.empty(); }, 60 * 6));
  EXPECT_EQ(holes, std::vector<Hole>{Hole::Birdie});
  EXPECT_EQ(gm().holeScore(), Hole::Birdie);
  EXPECT_FLOAT_EQ(gm().lastGameOverWait(), 2.0f);
  EXPECT_FALSE(gm().m_predictionWorldPivot->gameObject().activeSelf());
  driver.Seconds(2.1);
  EXPECT_EQ(gameOvers, 1);
}

TEST_F(GreenPlayTest, ADriveIntoTheHoleScoresEagleWhenItRollsInAcrossTheGreenAndAlbatrosWhenItDropsIn) {
  struct Case {
    const char* how;
    float angle, height;
    float clockwise, up; // the ball's velocity along the ground and away from the centre
    Hole score;
    int coinMultiplier;
    float wait;
  };
  const auto& m = config.game.holescoreMultipliers;
  const Case cases[] = {
      {"rolls in across the green", holeAngle + 1.0f, 0.12f, 12.0f, 0, Hole::Eagle, m[1], 2},
      {"drops straight in", holeAngle, 1.0f, 0, -1, Hole::Albatros, m[2], 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    gm().ResetGame();
    driver.Frames(2);
    holes.clear();
    Drive(20);
    PutInPlay(c.angle, c.height, Along(c.angle, c.clockwise, c.up));
    ASSERT_TRUE(driver.FramesUntil([&] { return !holes.empty(); }, 60 * 4));
    EXPECT_EQ(gm().gameState(), State::Fairway);
    EXPECT_EQ(holes, std::vector<Hole>{c.score});
    EXPECT_FLOAT_EQ(gm().lastGameOverWait(), c.wait);
    const int expected = static_cast<int>(static_cast<float>(c.coinMultiplier * gm().distance()) *
                                          config.game.baseCoinMultiplier * config.game.moneyMultiplier);
    EXPECT_EQ(gm().lastEarnedCoins(), expected);
    // The ball falls through the cup's trigger once more before the game is over: the game keeps its score,
    // its single hole landing and its pay.
    body().SetPosition(At(holeAngle, 0.6f));
    body().SetVelocity(Along(holeAngle, 0, -2));
    driver.Frames(40);
    EXPECT_EQ(holes, std::vector<Hole>{c.score});
    EXPECT_EQ(gm().holeScore(), c.score);
    EXPECT_EQ(gm().lastEarnedCoins(), expected);
  }
}

TEST_F(GreenPlayTest, ASecondTryPutsTheBallBackAtTheFirstLandingAndArmsThePuttAFifthOfASecondLater) {
  RestOnGreenAt(holeAngle + 0.9f);
  const Vec2 landing = body().position();
  // Too soft: the putt comes to rest short of the hole.
  Release(Drag(ChipOntoHole() * 0.4f));
  ASSERT_TRUE(driver.FramesUntil([&] { return otherLandings == 1; }, 60 * 6));
  EXPECT_TRUE(holes.empty());
  EXPECT_EQ(gm().gameState(), State::Green);
  EXPECT_GT(glm::length(body().position() - landing), 0.5f);
  EXPECT_FALSE(gm().puttArmed());

  gm().OneMoreChance();
  EXPECT_NEAR(body().position().x, landing.x, 1e-4f);
  EXPECT_NEAR(body().position().y, landing.y, 1e-4f);
  EXPECT_TRUE(gm().m_predictionWorldPivot->gameObject().activeSelf());
  EXPECT_EQ(FirstDotAlpha(), 0.0f);
  EXPECT_FALSE(gm().puttArmed());
  driver.Frames(11);
  EXPECT_FALSE(gm().puttArmed());
  driver.Frames(2);
  EXPECT_TRUE(gm().puttArmed());

  // The second try holes out: still a Birdie.
  Release(Drag(ChipOntoHole()));
  ASSERT_TRUE(driver.FramesUntil([&] { return !holes.empty(); }, 60 * 6));
  EXPECT_EQ(holes, std::vector<Hole>{Hole::Birdie});
}

TEST_F(GreenPlayTest, AReleaseWhileTheGolferIsStillFinishingItsLastSwingPuttsOnceTheGolferIsReady) {
  RestOnGreenAt(holeAngle + 0.9f);
  const int before = strikes;
  const Vec2 at{270, 480};
  // A tap without a drag: a putt of nothing, which rests at once, while the golfer follows through.
  driver.PointerDown(at);
  driver.Frames(1);
  Release(at);
  ASSERT_TRUE(driver.FramesUntil([&] { return otherLandings == 1; }, 120));
  gm().OneMoreChance();
  ASSERT_TRUE(driver.FramesUntil([&] { return gm().puttArmed(); }, 30));
  ASSERT_TRUE(gm().golfer()->IsSwinging());
  driver.PointerDown(at);
  driver.Frames(1);
  Release(at);
  EXPECT_TRUE(StrikesReach(before + 2));
  EXPECT_TRUE(driver.FramesUntil([&] { return otherLandings == 2; }, 60)); // and that putt came to rest too
}

TEST_F(GreenPlayTest, LosingTheFocusMidDragCancelsTheAimAndTheLiftInTheBackgroundPutsNothing) {
  RestOnGreenAt(holeAngle + 0.9f);
  const int before = strikes;
  const Vec2 at = Drag(ChipOntoHole());
  EXPECT_GT(FirstDotAlpha(), 0.0f);
  driver.Pause();
  driver.Frames(1);
  EXPECT_FALSE(gm().puttArmed());
  EXPECT_EQ(FirstDotAlpha(), 0.0f);
  EXPECT_EQ(gm().greenShotAxis(), Vec2(0, 0));
  Release(at); // the finger lifts while the game is in the background
  driver.Resume();
  driver.Frames(60);
  EXPECT_EQ(strikes, before);
  EXPECT_TRUE(gm().puttArmed());
  EXPECT_EQ(otherLandings, 0);
  // Back in the game, a fresh drag putts as usual.
  Release(Drag(ChipOntoHole()));
  EXPECT_TRUE(StrikesReach(before + 1));
  ASSERT_TRUE(driver.FramesUntil([&] { return !holes.empty(); }, 60 * 6));
  EXPECT_EQ(holes, std::vector<Hole>{Hole::Birdie});
}

TEST_F(GreenPlayTest, ADragReleasedOutsideTheWindowPuttsOnceWithItsLastAimCapped) {
  RestOnGreenAt(holeAngle + 0.9f);
  const int before = strikes;
  // Down the screen and out of the bottom of the window: far longer than the strongest putt.
  const float h = static_cast<float>(driver.app().screenHeight());
  const Vec2 outside = Drag({0.05f, 0.8f});
  ASSERT_GT(outside.y, h);
  const Vec2 axis = gm().greenShotAxis();
  const float strongest =
      Quillo::PuttPredictor::MaxDrag * gm().m_greenShotPower * game.camera->targetOrthographicSize() / 5.0f;
  EXPECT_NEAR(glm::length(axis), strongest, strongest * 1e-4f);
  Release(outside);
  ASSERT_TRUE(driver.FramesUntil([&] { return glm::length(body().velocity()) > 1; }, 120));
  EXPECT_NEAR(glm::length(body().velocity()), strongest, strongest * 0.05f);
  driver.Frames(60);
  EXPECT_EQ(strikes, before + 1);
}

// The same game drawn: the renderer on the offscreen device.
class PuttDotsPictureTest : public GreenPlayTest {
protected:
  void SetUp() override {
    withEffects = true;
    device = Engine::Render::RenderDevice::CreateOffscreen(driver.app().screenWidth(), driver.app().screenHeight());
    render = static_cast<Engine::Render::RenderSystem*>(
        &driver.app().AddSystem(std::make_unique<Engine::Render::RenderSystem>(driver.app(), device)));
    render->drawEveryFrame = false;
    GreenPlayTest::SetUp();
  }
  // The pixel under a world point (screen points and images both count rows from the top).
  Engine::Render::Rgba8 PixelAt(const Engine::Render::Image& image, const Engine::Vec3& world) {
    const Engine::Vec3 s = game.camera->m_camera->WorldToScreenPoint(world);
    const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
    return image.At(std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1));
  }
  std::shared_ptr<Engine::Render::RenderDevice> device;
  Engine::Render::RenderSystem* render = nullptr;
};

TEST_F(PuttDotsPictureTest, WhileAimingTheTrajectoryDotsAreDrawnOnThePath) {
  RestOnGreenAt(holeAngle + 0.9f);
  Drag(ChipOntoHole());
  const Engine::Render::Image aiming = render->CaptureNow();
  // The same moment without the dots.
  gm().m_predictionWorldPivot->gameObject().SetActive(false);
  const Engine::Render::Image bare = render->CaptureNow();
  gm().m_predictionWorldPivot->gameObject().SetActive(true);
  ASSERT_FALSE(aiming.empty());

  int drawn = 0, checked = 0;
  for (const Engine::Render::SpriteRenderer* dot : gm().predictionDots()) {
    if (dot->color.a < 0.5f) continue; // the faint end of the path
    const Engine::Vec3 world = dot->transform().position();
    const Engine::Vec3 screen = game.camera->m_camera->WorldToScreenPoint(world);
    if (screen.x < 0 || screen.y < 0 || screen.x >= aiming.width || screen.y >= aiming.height) continue;
    ++checked;
    const Engine::Render::Rgba8 with = PixelAt(aiming, world), without = PixelAt(bare, world);
    const int delta =
        std::max({std::abs(with.r - without.r), std::abs(with.g - without.g), std::abs(with.b - without.b)});
    // A light dot where the sky or the green was.
    if (std::min({with.r, with.g, with.b}) > 170 && delta > 25) ++drawn;
  }
  EXPECT_GE(checked, 6);
  EXPECT_EQ(drawn, checked);
}

// Every corner of a sprite in the world.
std::vector<Engine::Vec3> Corners(const Engine::Render::SpriteRenderer& r) {
  const Vec2 size = r.sprite.size();
  const Vec2 pivot = r.sprite.pivot;
  std::vector<Engine::Vec3> out;
  for (float u : {0.0f, 1.0f})
    for (float v : {0.0f, 1.0f})
      out.push_back(r.transform().TransformPoint({(u - pivot.x) * size.x, (v - pivot.y) * size.y, 0}));
  return out;
}

// Screen pixels across a world length at the camera's framing.
float PixelsFor(float worldLength, const CameraManager& camera, int screenHeight) {
  return worldLength / (2 * camera.m_camera->orthographicSize) * static_cast<float>(screenHeight);
}

TEST_F(PuttDotsPictureTest, OnTheGreenTheBallAndTheGolferAreDrawnLargeEnoughAndTheDotsOnlyWhereThePuttFlies) {
  RestOnGreenAt(holeAngle + 0.9f);
  driver.Seconds(3); // the camera settles on the green
  const auto& camera = *game.camera;
  const int h = driver.app().screenHeight();
  // The framing rule stands: the whole green and a tenth more across.
  const float chord = 2 * PlanetAsset::StandardRadius * std::sin(GreenWidth / 2 * 0.017453292f);
  EXPECT_NEAR(camera.targetOrthographicSize() * camera.m_camera->aspect() * 2, 1.1f * chord, 0.05f * chord);
  // The ball is drawn at least 8 px across, the golfer scaled with it, both resting on the ground.
  const Engine::Render::SpriteRenderer& picture = *ball().m_renderer;
  const float ballWidth = picture.sprite.size().x * picture.transform().lossyScale().x;
  EXPECT_GE(PixelsFor(ballWidth, camera, h), 8.0f);
  const float k = gm().greenDrawScale();
  EXPECT_GT(k, 1.0f);
  EXPECT_NEAR(std::abs(gm().m_golferBallPivot->localScale().x), k, 1e-4f);
  const Engine::Vec3 pic = picture.transform().position();
  const float pictureBottom = glm::length(Vec2(pic.x, pic.y) - Centre()) - ballWidth / 2;
  const float bodyBottom = glm::length(body().position() - Centre()) - Ball::Radius;
  EXPECT_NEAR(pictureBottom, bodyBottom, 0.02f) << "the larger ball still sits on the turf";

  // A soft chip: it lands well short of the hole, with most of the preview's time still to run.
  const Vec2 finger = Drag(ChipOntoHole() * 0.6f);
  // The drawn turf's top at a game angle: the green's wave over its radius (the notch under the hole aside).
  auto turfRadius = [&](float gameAngle) { return green->endRadius + green->GetHeight(-90.0f - gameAngle); };
  int seen = 0;
  for (const Engine::Render::SpriteRenderer* dot : gm().predictionDots()) {
    const float dotWidth = dot->sprite.size().x * dot->transform().lossyScale().x;
    EXPECT_LT(dotWidth, ballWidth) << "a dot is smaller than the ball";
    if (dot->color.a <= 0) continue;
    ++seen;
    const Engine::Vec3 p = dot->transform().position();
    const Vec2 d = Vec2(p.x, p.y) - Centre();
    const float angle = TerrainGeometry::SignedAngleFromUp(d);
    if (std::abs(Quillo::GreenPlay::CounterClockwiseOffset(angle, holeAngle)) < 0.05f) continue; // over the cup
    EXPECT_GE(glm::length(d), turfRadius(angle) - 0.05f) << "a dot drawn inside the turf at " << angle;
  }
  EXPECT_GE(seen, 3);

  // The dots are sized to the ball, not to the view: aimed again under a view framed twice as close, they
  // keep their size beside the ball.
  const Engine::Transform& dot = gm().predictionDots().front()->transform();
  const float dotToBall = dot.lossyScale().x / picture.transform().lossyScale().x;
  game.camera->SetTargetOrthographicSize(camera.targetOrthographicSize() / 2);
  driver.PointerMove(finger + Vec2(1, 0));
  driver.Frames(1);
  EXPECT_NEAR(dot.lossyScale().x / picture.transform().lossyScale().x, dotToBall, 1e-4f);
}

TEST_F(PuttDotsPictureTest, AHoledBallIsSeenDroppingIntoTheCupWithTheWholeFlagInView) {
  Drive(20);
  PutInPlay(holeAngle, 1.0f, Along(holeAngle, 0, -1));
  ASSERT_TRUE(driver.FramesUntil([&] { return !holes.empty(); }, 60 * 4));
  const Engine::Transform* hole = ball().holeEntered();
  ASSERT_NE(hole, nullptr);
  driver.Seconds(Ball::DropSeconds + 0.1);
  // The picture is in the middle of the cup, wherever the body came to lie in the notch.
  const Engine::Vec3 cup = hole->TransformPoint({Ball::InCup.x, Ball::InCup.y, 0});
  const Engine::Vec3 pic = ball().m_renderer->transform().position();
  EXPECT_NEAR(pic.x, cup.x, 0.02f);
  EXPECT_NEAR(pic.y, cup.y, 0.02f);
  // The view turns to the hole: the flag is whole on screen.
  driver.Seconds(1);
  const Engine::Render::SpriteRenderer* flag = nullptr;
  for (const Engine::Render::SpriteRenderer* r :
       hole->gameObject().GetComponentsInChildren<Engine::Render::SpriteRenderer>(true))
    if (r->gameObject().name() == "Flag") flag = r;
  ASSERT_NE(flag, nullptr);
  const float w = static_cast<float>(driver.app().screenWidth()), h = static_cast<float>(driver.app().screenHeight());
  for (const Engine::Vec3& corner : Corners(*flag)) {
    const Engine::Vec3 s = game.camera->m_camera->WorldToScreenPoint(corner);
    EXPECT_GE(s.x, 0.0f);
    EXPECT_LE(s.x, w);
    EXPECT_GE(s.y, 0.0f);
    EXPECT_LE(s.y, h);
  }
}

} // namespace
} // namespace GameplayTest
