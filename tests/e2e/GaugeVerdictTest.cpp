// The verdict a player sees when the aim arrow stops (the word, the sun-burst behind a perfect one, the arrow's
// pulse) and the orbit shot's staging around the golfer (the swing slowed at the club's blast, the view rocking
// at the launch), with the player's reduced motion on and off.
#include "GameplayFixture.h"

#include "engine/localization/Localization.h"
#include "engine/platform/Preferences.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "feedback/Comfort.h"
#include "gameplay/CameraManager.h"
#include "gameplay/FeedbackManager.h"

#include <cmath>

namespace GameplayTest {
namespace {

using Verdict = FeedbackManager::Verdict;
using Quillo::Feedback::Comfort;

class GaugeVerdictTest : public GameplayFixture {
protected:
  void SetUp() override {
    withEffects = true;
    Build(StandardPlanet({PlanetFixture::Arc(Kind::Fair, -0.5f, 40)}), /*fixedArrow=*/false);
    driver.Frames(10);
  }
  void TearDown() override { Engine::Preferences::SetShared(nullptr); }
  void ReduceMotion() {
    preferences.SetInt(Comfort::ReducedMotionKey, 1);
    Engine::Preferences::SetShared(&preferences);
  }
  FeedbackManager& fx() { return *game.feedback; }
  float Scale(const Engine::Transform* t) const { return t ? t->localScale().x : -1; }
};

TEST_F(GaugeVerdictTest, EachStopShowsItsWordAtItsSizeAndPulsesTheArrow) {
  struct Case {
    float angle;
    Verdict verdict;
    const char* term;
    float wordScale, pulseScale;
  };
  // The perfect window is (28, 34) with both ends left out; "great" is (14, 46), also open.
  const Case cases[] = {{30, Verdict::Perfect, "perfect", 1.5f, 2.1f},
                        {28, Verdict::Great, "great", 1, 1.7f},
                        {34, Verdict::Great, "great", 1, 1.7f},
                        {20, Verdict::Great, "great", 1, 1.7f},
                        {14, Verdict::Cool, "cool", 1, 1.2f},
                        {46, Verdict::Cool, "cool", 1, 1.2f},
                        {2, Verdict::Cool, "cool", 1, 1.2f}};
  ASSERT_NE(fx().m_gaugeShotText, nullptr);
  ASSERT_NE(fx().m_gaugeArrowFeedbackContainer, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    fx().ResetFeedbacks();
    EXPECT_EQ(Scale(fx().m_gaugeShotTextContainer), 0.0f);
    EXPECT_FALSE(fx().m_gaugeArrowFeedbackContainer->gameObject().activeSelf());
    fx().OnShotGaugeStop(c.angle);
    EXPECT_EQ(fx().lastVerdict(), c.verdict);
    const std::string word = Engine::Localization::Shared().GetTerm(c.term);
    EXPECT_NE(word, c.term); // a translated word, not the bare key
    EXPECT_EQ(fx().m_gaugeShotText->text(), word);
    EXPECT_EQ(fx().m_sunBurstContainer->gameObject().activeSelf(), c.verdict == Verdict::Perfect);
    EXPECT_TRUE(fx().m_gaugeArrowFeedbackContainer->gameObject().activeSelf());
    driver.Seconds(0.05);
    EXPECT_LT(Scale(fx().m_gaugeShotTextContainer), c.wordScale * 1.01f); // it pops, from nothing
    // The pulse's two seconds ease out fast as a whole: a quarter second in it has swollen, not yet faded.
    driver.Seconds(0.2);
    EXPECT_GT(Scale(fx().m_gaugeArrowFeedbackContainer), 1.0f);
    EXPECT_LT(Scale(fx().m_gaugeArrowFeedbackContainer), c.pulseScale);
    EXPECT_GT(fx().m_gaugeArrowFeedbackImage->color().a, 0.5f);
    driver.Seconds(0.9);
    EXPECT_NEAR(Scale(fx().m_gaugeShotTextContainer), c.wordScale, 1e-3f);
    driver.Seconds(1.1);
    EXPECT_NEAR(Scale(fx().m_gaugeArrowFeedbackContainer), c.pulseScale, 1e-3f);
    EXPECT_NEAR(fx().m_gaugeArrowFeedbackImage->color().a, 0.0f, 1e-3f);
  }
}

TEST_F(GaugeVerdictTest, TheResetHidesTheVerdictAndRestoresTheSunBurstAndThePulse) {
  const Engine::Vec3 burstScale = fx().m_sunBurstContainer->localScale();
  const Engine::Color pulseColour = fx().m_gaugeArrowFeedbackImage->color();
  fx().OnShotGaugeStop(31);
  driver.Seconds(2.5);
  EXPECT_NE(fx().m_sunBurstContainer->localScale(), burstScale); // it throbs
  fx().ResetFeedbacks();
  EXPECT_EQ(Scale(fx().m_gaugeShotTextContainer), 0.0f);
  EXPECT_FALSE(fx().m_sunBurstContainer->gameObject().activeSelf());
  EXPECT_EQ(fx().m_sunBurstContainer->localScale(), burstScale);
  EXPECT_FALSE(fx().m_gaugeArrowFeedbackContainer->gameObject().activeSelf());
  EXPECT_EQ(fx().m_gaugeArrowFeedbackImage->color(), pulseColour);
  // Nothing left running brings them back.
  driver.Seconds(1);
  EXPECT_EQ(Scale(fx().m_gaugeShotTextContainer), 0.0f);
  EXPECT_EQ(fx().m_sunBurstContainer->localScale(), burstScale);
}

TEST_F(GaugeVerdictTest, WithReducedMotionAPerfectWordShowsWithoutOvershootOrThrob) {
  ReduceMotion();
  const Engine::Vec3 burstScale = fx().m_sunBurstContainer->localScale();
  fx().OnShotGaugeStop(30);
  float most = 0;
  for (int i = 0; i < 90; ++i) {
    driver.Frames(1);
    most = std::max(most, Scale(fx().m_gaugeShotTextContainer));
    EXPECT_EQ(fx().m_sunBurstContainer->localScale(), burstScale);
  }
  EXPECT_LE(most, 1.5f + 1e-4f);
  EXPECT_NEAR(Scale(fx().m_gaugeShotTextContainer), 1.5f, 1e-3f);
}

TEST_F(GaugeVerdictTest, TheOrbitClubBlastSlowsTheSwingHoldsItAndLetsItFinish) {
  Quillo::IGolfer* golfer = gm().golfer();
  ASSERT_NE(golfer, nullptr);
  ASSERT_EQ(golfer->GetPerfectShotSpeed(), 1.0f);
  fx().PlayOrbitShotClubEffects();
  struct Sample {
    double at; // seconds after the blast
    float low, high;
  };
  // 0.5 s at full pace, down to a crawl over the next 0.5 s, held 0.6 s, back to full in 0.1 s.
  const Sample samples[] = {{0.4, 1, 1}, {0.8, 0.2f, 0.99f}, {1.1, 0.1f, 0.1f}, {1.55, 0.1f, 0.1f}, {1.8, 1, 1}};
  double now = 0;
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.at);
    driver.Seconds(s.at - now);
    now = s.at;
    EXPECT_GE(golfer->GetPerfectShotSpeed(), s.low - 1e-4f);
    EXPECT_LE(golfer->GetPerfectShotSpeed(), s.high + 1e-4f);
  }
}

TEST_F(GaugeVerdictTest, ANewGolferDuringTheSlowDownKeepsItsOwnPace) {
  fx().PlayOrbitShotClubEffects();
  driver.Seconds(0.8);
  ASSERT_LT(gm().golfer()->GetPerfectShotSpeed(), 1.0f);
  gm().UpdateGolfer();
  Quillo::IGolfer* fresh = gm().golfer();
  driver.Seconds(1.5);
  EXPECT_EQ(fresh->GetPerfectShotSpeed(), 1.0f);
}

TEST_F(GaugeVerdictTest, TheOrbitLaunchRocksTheViewAboutItsAxisUnlessMotionIsReduced) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced);
    if (reduced) ReduceMotion();
    gm().StopGame();
    game.camera->canMove = false;
    Engine::Transform& cam = game.camera->transform();
    cam.SetLocalEulerAngles({0, 0, 0});
    float most = 0;
    fx().PlayOrbitShotBallParticles();
    for (int i = 0; i < 60; ++i) {
      driver.Frames(1);
      most = std::max(most, std::fabs(cam.localEulerAngles().z));
    }
    if (reduced) {
      EXPECT_EQ(most, 0.0f);
    } else {
      EXPECT_GT(most, 0.05f);
      EXPECT_LE(most, 0.4f + 1e-3f);
    }
    driver.Seconds(5.5); // ten bursts of half a second, then still again
    EXPECT_NEAR(cam.localEulerAngles().z, 0.0f, 1e-3f);
  }
}

TEST_F(GaugeVerdictTest, APerfectStopSparklesInTheEffectsSetTheTuningChose) {
  for (bool newSet : {true, false}) {
    SCOPED_TRACE(newSet);
    config.game.useNewFXs = newSet;
    Engine::Render::ParticleSystem* chosen = newSet ? fx().m_perfectShotUIParticles : fx().m_perfectShotUIParticlesOld;
    Engine::Render::ParticleSystem* other = newSet ? fx().m_perfectShotUIParticlesOld : fx().m_perfectShotUIParticles;
    ASSERT_NE(chosen, nullptr);
    ASSERT_NE(other, nullptr);
    chosen->Clear();
    other->Clear();
    other->Stop();
    fx().OnPerfectShotUIFeedback();
    driver.Frames(1);
    EXPECT_GT(chosen->particleCount(), 0);
    EXPECT_EQ(other->particleCount(), 0);
    driver.Seconds(1.5);
  }
}

TEST_F(GaugeVerdictTest, TheGoldenBallGildsTheTrailAndAnyOtherBallGivesItsColoursBack) {
  ASSERT_NE(fx().m_ballTrail, nullptr);
  const Engine::Color before = fx().m_ballTrail->colorGradient.Evaluate(0);
  fx().OnSetGoldenBallFeedbacks();
  EXPECT_TRUE(fx().goldenLook());
  EXPECT_EQ(fx().m_ballTrail->colorGradient.Evaluate(0), fx().m_goldenBallTrailColor.Evaluate(0));
  EXPECT_NE(fx().m_ballTrail->colorGradient.Evaluate(0), before);
  fx().StopGoldenBallParticles();
  EXPECT_FALSE(fx().goldenLook());
  EXPECT_EQ(fx().m_ballTrail->colorGradient.Evaluate(0), before);
  // Told twice (a reset after choosing another ball), the trail's own colours stay.
  fx().OnSetGoldenBallFeedbacks();
  fx().StopGoldenBallParticles();
  fx().StopGoldenBallParticles();
  EXPECT_EQ(fx().m_ballTrail->colorGradient.Evaluate(0), before);
}

// A golfer with a club of its own, for the orbit effects that ride on it.
class ClubbedGolfer final : public Quillo::IGolfer {
public:
  explicit ClubbedGolfer(Engine::Transform& club) : m_club(&club) {}
  void PlayShootAnimation() override {}
  void PlayPerfectShootAnimation() override {}
  void PlayPuttAnimation() override {}
  void FadeIn() override {}
  bool IsSwinging() const override { return false; }
  Engine::Event<>* onPreparePerfectClub() override { return &m_event; }
  Engine::Event<>* onPreparePerfectBall() override { return &m_event; }
  Engine::Transform* club() const override { return m_club; }

private:
  Engine::Transform* m_club;
  Engine::Event<> m_event;
};

TEST_F(GaugeVerdictTest, TheOrbitClubEffectsRideOnTheClubHeadAsItSwings) {
  Engine::GameObject& clubObject = driver.scene().CreateObject("Club");
  Engine::Transform& club = clubObject.transform();
  ClubbedGolfer golfer(club);
  fx().UpdateGolfer(&golfer);
  Engine::Render::ParticleSystem* const systems[] = {fx().m_orbitClubParticles, fx().m_orbitClubExplosionParticles};
  const float z = systems[0]->transform().position().z;
  for (float turn : {0.0f, 60.0f, 120.0f}) {
    SCOPED_TRACE(turn);
    club.SetPosition({1, 2, 0});
    club.SetLocalRotationZ(turn);
    driver.Frames(1);
    const Engine::Vec3 head = club.TransformPoint(FeedbackManager::OrbitClubHead);
    for (Engine::Render::ParticleSystem* s : systems) {
      EXPECT_NEAR(s->transform().position().x, head.x, 1e-4f);
      EXPECT_NEAR(s->transform().position().y, head.y, 1e-4f);
    }
    EXPECT_EQ(systems[0]->transform().position().z, z); // drawn where it was, in front of or behind the golfer
  }
  fx().UpdateGolfer(nullptr); // before the test's golfer goes
}

class ObstacleJoltTest : public GameplayFixture {
protected:
  void TearDown() override { Engine::Preferences::SetShared(nullptr); }
};

TEST_F(ObstacleJoltTest, BreakingAnObstacleJoltsTheViewUnlessMotionIsReduced) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced);
    preferences.SetInt(Comfort::ReducedMotionKey, reduced ? 1 : 0);
    Engine::Preferences::SetShared(&preferences);
    PlanetAsset asset = StandardPlanet({PlanetFixture::Arc(Kind::Fair, -0.5f, 20)});
    asset.obstacles = {{"House1", -4, 0, 1, false}};
    Build(asset);
    driver.app().time().timeScale = 1; // the last break's slow motion stays with the last scene
    driver.Frames(30);
    gm().StartGame(30);
    game.camera->canMove = false; // the follow would move it anyway: look at the jolt alone
    Engine::Transform& cam = game.camera->transform();
    const Engine::Vec3 before = cam.localPosition();
    body().SetPosition(At(-3.55f, 0.6f));
    body().SetVelocity(Along(-3.55f, 15, 0));
    ball().Play(true);
    ASSERT_TRUE(driver.FramesUntil([&] { return !WorldElement::deactivatedElements().empty(); }, 60));
    float most = 0;
    for (int i = 0; i < 20; ++i) {
      driver.Frames(1);
      most = std::max(most, glm::length(cam.localPosition() - before));
    }
    if (reduced)
      EXPECT_EQ(most, 0.0f);
    else
      EXPECT_GT(most, 0.05f);
  }
}

} // namespace
} // namespace GameplayTest
