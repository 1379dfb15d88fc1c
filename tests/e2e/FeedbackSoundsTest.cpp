// What a player sees and hears at each moment of a game, recorded at the audio system (the silent backend, no
// speaker) and at the haptics: one table of landing kinds with their sound and effect, the perfect-shot fire
// armed by the swing, the settings that silence sound, music and vibration, and the orbit shot's staging.
#include "GameplayFixture.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/platform/Haptics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "feedback/Comfort.h"
#include "feedback/SoundManager.h"
#include "feedback/UISounds.h"
#include "gameplay/CameraManager.h"
#include "world/GreenMesh.h"
#include "world/WorldLayers.h"

#include <algorithm>
#include <string>
#include <vector>

namespace GameplayTest {
namespace {

using Engine::Audio::AudioSystem;
using Engine::Haptics::Impact;

// Plays short moments of a game in a real scene and checks what they sound, feel and look like by
// listening to the play and haptic events. SetUp adds the audio system and subscribes listeners
// that append to two lists. BuildWith makes a planet, lets it run for a moment and empties those
// lists, so a test sees just what its own action caused. Throw then puts the ball in flight
// without a swing. The lists keep the order of the events, and IndexOf turns that order into
// before-and-after checks.
class FeedbackSoundsTest : public GameplayFixture {
protected:
  std::vector<AudioSystem::PlayRecord> played;
  std::vector<Impact> felt;
  std::vector<Type> landings;
  // The two events are static and outlive the fixture, while the listeners capture this. The
  // handles are kept so that TearDown can remove them before the fixture is gone.
  Engine::EventHandle playHandle = 0, hapticHandle = 0;
  // Borrowed: the system is handed to the app as a unique_ptr, and this pointer is just a way to
  // reach its mixer.
  AudioSystem* audio = nullptr;

  void SetUp() override {
    withEffects = true;
    audio = static_cast<AudioSystem*>(&driver.app().AddSystem(std::make_unique<AudioSystem>(driver.app(), false)));
    beforeBuild = [this] {
      // The player's settings reach the mixer as in the game.
      Quillo::GameDatas::Services services;
      // The mixer is looked up through this when a setting changes, so the audio system must be in
      // place before any setting is applied.
      services.setMixerParameter = [this](std::string_view p, float db) {
        audio->mixer().SetFloat(std::string(p), db);
      };
      // The save has one fixed name in the shared temporary folder, so successive builds use the
      // same path. A test that depends on a setting should set it after the build.
      datas = std::make_unique<Quillo::GameDatas>(::testing::TempDir() + "feedback_product.sav", preferences, services);
      // The context gets a raw pointer; datas keeps the ownership and must live as long as the
      // scene uses it.
      context.datas = datas.get();
    };
    playHandle = AudioSystem::OnPlay().Subscribe([this](const AudioSystem::PlayRecord& r) { played.push_back(r); });
    hapticHandle = Engine::Haptics::OnPlayed().Subscribe([this](Impact i) { felt.push_back(i); });
  }
  void TearDown() override {
    AudioSystem::OnPlay().Unsubscribe(playHandle);
    Engine::Haptics::OnPlayed().Unsubscribe(hapticHandle);
  }

  // The obstacles go on the asset before Build, which reads it, and the landing listener goes on
  // after, because the ball it needs belongs to the built scene.
  void BuildWith(std::vector<PlanetAsset::Arc> arcs, std::vector<PlanetAsset::Obstacle> obstacles = {}) {
    PlanetAsset asset = StandardPlanet(std::move(arcs));
    asset.obstacles = std::move(obstacles);
    Build(asset);
    ball().onLand.Subscribe([this](Type t) { landings.push_back(t); });
    // Sounds and vibrations from the opening frames are let through first, then dropped with the
    // rest, so they can't be taken for the test's own.
    driver.Frames(30);
    played.clear();
    felt.clear();
  }
  // Skips the arrow, the golfer and the strike. Position and velocity are set before Play, so the
  // ball starts its flight from the state the test asked for.
  void Throw(Engine::Vec2 position, Engine::Vec2 velocity, bool perfect = false) {
    body().SetPosition(position);
    body().SetVelocity(velocity);
    ball().Play(perfect);
  }
  std::vector<std::string> Clips() const {
    std::vector<std::string> out;
    for (const auto& r : played)
      out.push_back(r.clip);
    return out;
  }
  // Matches the whole clip path and ignores the volume: a muted sound is recorded too, so it
  // counts as heard here.
  bool Heard(const std::string& clip) const {
    return std::any_of(played.begin(), played.end(), [&](const auto& r) { return r.clip == clip; });
  }
  // Gives the first play of the clip, or played.size() if there was none. That is larger than any
  // real index, so a missing clip fails on the left of a less-than but passes on the right; a
  // chain of comparisons must end with a check against the size.
  std::size_t IndexOf(const std::string& clip) const {
    for (std::size_t i = 0; i < played.size(); ++i)
      if (played[i].clip == clip) return i;
    return played.size();
  }
};

// Each case builds its own planet and aims the ball so that the first thing it meets is the kind
// under test.
TEST_F(FeedbackSoundsTest, EachLandingKindHasItsSoundAndItsEffect) {
  struct Case {
    const char* name;
    Type kind;
    // The last entry is also the sound the test waits for, so the list can't be empty.
    std::vector<std::string> sounds; // heard in this order
    // A function rather than a pointer, because the particle systems exist only once the case has
    // built its scene. Null means that the case checks no particles.
    std::function<Engine::Render::ParticleSystem*(FeedbackManager&)> dust;
  };
  const std::vector<Case> cases = {
      {"fairway", Type::Fair, {"audio/bounce.wav"}, [](FeedbackManager& f) { return f.m_landFairwayParticles; }},
      {"water", Type::Water, {"audio/splash.wav"}, [](FeedbackManager& f) { return f.m_landWaterParticles; }},
      {"sand", Type::Bunker, {"audio/sand.wav"}, [](FeedbackManager& f) { return f.m_landSandParticles; }},
      {"obstacle", Type::Obstacle, {"audio/obstacle_hit.wav"}, nullptr},
      {"hole", Type::Hole, {"audio/hole.wav", "audio/albatros.wav"}, nullptr},
      {"bird", Type::Bird, {"audio/bird_hit.wav"}, [](FeedbackManager& f) { return f.m_birdSmashParticles; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    landings.clear();
    switch (c.kind) {
    case Type::Water:
      // An arc is a start and a length, running to negative angles: the water goes from -2.5 to
      // -5.5, and the ball falls at -4, in its middle.
      BuildWith({PlanetFixture::Arc(Kind::Fair, -0.5f, 2), PlanetFixture::Arc(Kind::Water, -2.5f, 3),
                 PlanetFixture::Arc(Kind::Fair, -5.5f, 10)});
      Throw(At(-4, 3), Along(-4, 2, -3));
      break;
    case Type::Bunker:
      // The sand runs from -2 to -6. The ball comes down at -3, steeply, so that it lands well
      // inside.
      BuildWith({PlanetFixture::Arc(Kind::Fair, -0.5f, 1.5f), PlanetFixture::Arc(Kind::Bunker, -2, 4),
                 PlanetFixture::Arc(Kind::Fair, -6, 20)});
      Throw(At(-3, 1.5f), Along(-3, 2, -10));
      break;
    case Type::Obstacle:
      // The house stands at -4 and the ball starts 0.45 short of it, low and level, so it meets
      // the wall before the ground.
      BuildWith({PlanetFixture::Arc(Kind::Fair, -0.5f, 20)}, {{"House1", -4, 0, 1, false}});
      Throw(At(-3.55f, 0.6f), Along(-3.55f, 10, 0));
      break;
    case Type::Hole: {
      BuildWith({PlanetFixture::Arc(Kind::Fair, -0.5f, 2), PlanetFixture::Arc(Kind::Green, -2.5f, 3),
                 PlanetFixture::Arc(Kind::Fair, -5.5f, 10)});
      GreenMesh* green = nullptr;
      // The place of the hole on the green is not in the arcs, so the built green is found and
      // asked for it.
      for (WorldElement* e : planet->m_worldElements)
        if (e->worldElementType() == Type::Green) green = e->GetComponent<GreenMesh>();
      ASSERT_NE(green, nullptr);
      const float holeAngle = green->GetHoleAngle({Centre().x, Centre().y, 0});
      // Throw makes no swing, so the game is started by hand. The list is emptied again
      // afterwards, which keeps any sound of the start out of the order check.
      gm().StartGame(30);
      played.clear();
      Throw(At(holeAngle, 1.0f), Along(holeAngle, 0, -1));
      break;
    }
    case Type::Bird: {
      BuildWith({PlanetFixture::Arc(Kind::Fair, -0.5f, 20)});
      Engine::GameObject& bird = driver.scene().CreateObject("Bird");
      // The bird is assembled by hand from what a hit needs: the trigger layer, an element of the
      // Bird kind and a trigger circle, which reports the ball without stopping it.
      bird.SetLayer(WorldLayers::Triggers);
      bird.AddComponent<WorldElement>(Type::Bird);
      bird.AddComponent<Engine::Physics::CircleCollider2D>(0.36f).SetTrigger(true);
      const Engine::Vec2 spot = At(-5, 8);
      bird.transform().SetPosition({spot.x, spot.y, 0});
      // The ball starts at the bird's own height, 0.3 before it, and flies level, so it hits the
      // bird long before it could touch the ground.
      Throw(At(-4.7f, 8), Along(-4.7f, 20, 0));
      break;
    }
    default:
      BuildWith({PlanetFixture::Arc(Kind::Fair, -0.5f, 20)});
      Throw(At(-3, 1.5f), Along(-3, 2, -8));
      break;
    }
    // Stops on the first frame the last sound is there, which is also why the particles of the
    // burst can still be counted below.
    ASSERT_TRUE(driver.FramesUntil([&] { return Heard(c.sounds.back()); }, 240)) << ::testing::PrintToString(Clips());
    // Starts at the second sound, so a case with a single one has no order to check.
    for (std::size_t i = 1; i < c.sounds.size(); ++i)
      EXPECT_LT(IndexOf(c.sounds[i - 1]), IndexOf(c.sounds[i]));
    if (c.dust) {
      Engine::Render::ParticleSystem* ps = c.dust(*game.feedback);
      ASSERT_NE(ps, nullptr);
      EXPECT_GT(ps->particleCount(), 0);
    }
    // The effects' sounds go through the effects group.
    for (const auto& r : played)
      EXPECT_EQ(r.group, Engine::Audio::OutputGroup::Sfx) << r.clip;
  }
}

TEST_F(FeedbackSoundsTest, APerfectDriveSoundsItsStopWhooshesStrikesAndBurnsAPlainOneDoesNot) {
  BuildWith({PlanetFixture::Arc(Kind::Fair, -0.5f, 40)});
  Drive(30);
  EXPECT_EQ(game.feedback->lastVerdict(), FeedbackManager::Verdict::Perfect);
  EXPECT_TRUE(game.feedback->perfectArmed());
  EXPECT_TRUE(game.feedback->fireShowing());
  EXPECT_TRUE(game.feedback->m_perfectShotParticlesBall2->isEmitting());
  const std::size_t stop = IndexOf("audio/gauge_perfect.wav");
  const std::size_t woosh = IndexOf("audio/woosh.wav");
  const std::size_t strike = IndexOf("audio/perfect_strike.wav");
  // The three comparisons form a chain. The last one proves that the strike was played, and with
  // it that the other two were, since a missing clip would have the size as its index.
  EXPECT_LT(stop, woosh) << ::testing::PrintToString(Clips());
  EXPECT_LT(woosh, strike);
  EXPECT_LT(strike, played.size());
  EXPECT_NE(std::find(felt.begin(), felt.end(), Impact::Heavy), felt.end());

  gm().ResetGame();
  EXPECT_FALSE(game.feedback->perfectArmed());
  EXPECT_FALSE(game.feedback->fireShowing());
  driver.Frames(10);
  // Without this the sounds and the heavy vibration of the perfect drive would still be listed and
  // could answer for the plain one.
  played.clear();
  felt.clear();
  Drive(10);
  EXPECT_EQ(game.feedback->lastVerdict(), FeedbackManager::Verdict::Cool);
  EXPECT_TRUE(Heard("audio/gauge_plain.wav"));
  EXPECT_TRUE(Heard("audio/strike.wav"));
  EXPECT_FALSE(Heard("audio/perfect_strike.wav"));
  EXPECT_FALSE(game.feedback->fireShowing());
  EXPECT_NE(std::find(felt.begin(), felt.end(), Impact::Medium), felt.end());
}

// The first four values are the player's settings, the last three what must follow. The sound
// switch outranks both volumes: off, it silences music and effects even at 1, yet leaves vibration
// alone.
TEST_F(FeedbackSoundsTest, TheSettingsSilenceSoundMusicAndVibration) {
  struct Case {
    const char* name;
    bool sound;
    float music, sfx;
    bool vibration;
    bool musicAudible, sfxAudible, felt;
  };
  for (const Case& c :
       {Case{"all on", true, 1, 1, true, true, true, true}, Case{"sound off", false, 1, 1, true, false, false, true},
        Case{"music at zero", true, 0, 1, true, false, true, true},
        Case{"effects at zero", true, 1, 0, true, true, false, true},
        Case{"vibration off", true, 1, 1, false, true, true, false}}) {
    SCOPED_TRACE(c.name);
    BuildWith({PlanetFixture::Arc(Kind::Fair, -0.5f, 40)});
    // Set after the build, so the change has to reach a mixer that is already running.
    datas->SetIsSoundActive(c.sound);
    datas->SetMusicVolume(c.music);
    datas->SetSfxVolume(c.sfx);
    datas->SetIsVibrationActive(c.vibration);
    game.sounds->PlayWorldMusic(1);
    Drive(10);
    driver.Frames(30);
    bool musicHeard = false, sfxHeard = false, sfxPlayed = false;
    for (const auto& r : played) {
      if (r.group == Engine::Audio::OutputGroup::Music)
        musicHeard = musicHeard || (r.loop && r.clip == "audio/music_world1.wav");
      if (r.group == Engine::Audio::OutputGroup::Sfx) {
        // Played and audible are kept apart: a silenced effect must still be played, with an
        // audible level of zero.
        sfxPlayed = true;
        sfxHeard = sfxHeard || r.audible > 0;
      }
    }
    EXPECT_TRUE(musicHeard);
    EXPECT_TRUE(sfxPlayed);
    EXPECT_EQ(sfxHeard, c.sfxAudible);
    // Music is judged by the gain of its group and not by its play record, because its source
    // starts a fade and its level at that instant says little about the setting.
    EXPECT_EQ(audio->mixer().GroupGain(Engine::Audio::OutputGroup::Music) > 0, c.musicAudible);
    EXPECT_EQ(!felt.empty(), c.felt);
    // The music fades in to its level over a second.
    EXPECT_NEAR(game.sounds->m_musicSource->volume, Quillo::Feedback::SoundManager::MusicVolume, 1e-3f);
  }
}

TEST_F(FeedbackSoundsTest, InterfaceSoundsAreSafeWithoutAnInstanceAndPickTheHoleJingle) {
  Quillo::Feedback::UISounds* before = Quillo::Feedback::UISounds::singleton;
  // Runs only if no earlier scene left an instance behind.
  if (!before) {
    Quillo::Feedback::UISounds::PlayClickSound(); // no instance: nothing, no crash
    EXPECT_TRUE(played.empty());
  }
  BuildWith({PlanetFixture::Arc(Kind::Fair, -0.5f, 20)});
  ASSERT_NE(Quillo::Feedback::UISounds::singleton, nullptr);
  struct Case {
    int score;
    const char* clip;
  };
  // 1 and 2 have their own jingle. 3 and 0 both get the albatros one.
  for (const Case& c : {Case{1, "audio/birdie.wav"}, Case{2, "audio/eagle.wav"}, Case{3, "audio/albatros.wav"},
                        Case{0, "audio/albatros.wav"}}) {
    played.clear();
    Quillo::Feedback::UISounds::PlayBirdSound(c.score);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, c.clip) << c.score;
  }
  played.clear();
  Quillo::Feedback::UISounds::Click();
  Quillo::Feedback::UISounds::PlayCoinGainSound();
  Quillo::Feedback::UISounds::PlayCongratulationSound();
  Quillo::Feedback::UISounds::PlayJackpotSound();
  Quillo::Feedback::UISounds::PlayWheelSound();
  Quillo::Feedback::UISounds::PlayUnlockSound();
  Quillo::Feedback::UISounds::PlayEndGameSound();
  // Comparing the whole list also catches a call that plays twice or plays something extra.
  EXPECT_EQ(Clips(), (std::vector<std::string>{"audio/click.wav", "audio/coin.wav", "audio/congratulation.wav",
                                               "audio/jackpot.wav", "audio/wheel_tick.wav", "audio/unlock.wav",
                                               "audio/end_game.wav"}));
}

TEST_F(FeedbackSoundsTest, LandingDustFollowsTheSpeedAndIgnoresALandingDuringItsBurst) {
  BuildWith({PlanetFixture::Arc(Kind::Fair, -0.5f, 20)});
  FeedbackManager& f = *game.feedback;
  struct Case {
    float speed;
    int particles;
    float multiplier;
  };
  // Speed 1 is too slow for dust: no particles, and the multiplier keeps the -1 set below, which
  // shows that it was not touched. Speed 2 gives 9 particles, speed 25 gives 30.
  for (const Case& c : {Case{1, 0, -1}, Case{2, 9, 0.9f}, Case{25, 30, 3}}) {
    SCOPED_TRACE(c.speed);
    // A burst still running would make the manager ignore the next landing, so each case starts
    // from an emptied, stopped system.
    f.m_landFairwayParticles->Clear();
    f.m_landFairwayParticles->Stop();
    f.m_landFairwayParticles->main.startSpeedMultiplier = -1;
    driver.Frames(1);
    f.PlayLandFairwayParticles(0, At(-2, 0), c.speed);
    driver.Frames(1);
    EXPECT_EQ(f.m_landFairwayParticles->particleCount(), c.particles);
    EXPECT_FLOAT_EQ(f.m_landFairwayParticles->main.startSpeedMultiplier, c.multiplier);
  }
  // A second landing in the same burst adds nothing.
  f.PlayLandFairwayParticles(0, At(-2, 0), 25);
  // Still 30, not 60.
  EXPECT_EQ(f.m_landFairwayParticles->particleCount(), 30);
  // Water splashes even slowly, unclamped.
  f.PlayLandWaterParticles(At(-2, 0), 0.5f);
  // 0.3 times the speed of 0.5, slower than the fairway landing that raised no dust.
  EXPECT_FLOAT_EQ(f.m_landWaterParticles->main.startSpeedMultiplier, 0.15f);
}

TEST_F(FeedbackSoundsTest, AWorldColoursItsLandingDustAndFeathers) {
  BuildWith({PlanetFixture::Arc(Kind::Fair, -0.5f, 20)});
  ASSERT_FALSE(assets.planets.empty());
  const auto& world = assets.planets[0];
  // The loop below indexes this list, so its size is settled first.
  ASSERT_EQ(world.landParticlesColor.size(), 4u);
  FeedbackManager& f = *game.feedback;
  f.UpdateWorld(0);
  // The order must match the world's colour list: green, sand, water, fairway.
  Engine::Render::ParticleSystem* const systems[] = {f.m_landGreenParticles, f.m_landSandParticles,
                                                     f.m_landWaterParticles, f.m_landFairwayParticles};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const auto& range = systems[i]->main.startColor;
    EXPECT_EQ(range.mode, Engine::Render::ColorRange::Mode::RandomInGradient);
    EXPECT_EQ(range.gradient.Evaluate(0), world.landParticlesColor[static_cast<std::size_t>(i)].keys.front().color);
  }
  EXPECT_EQ(f.m_birdSmashParticles->main.startColor.gradient.Evaluate(1), world.birdsColor.keys.back().color);
}

TEST_F(FeedbackSoundsTest, FreezeFramesStopTheGameClockBrieflyAndLeaveItAtOne) {
  BuildWith({PlanetFixture::Arc(Kind::Fair, -0.5f, 20)});
  // A value other than one shows that the freeze ends at normal speed and does not bring back the
  // scale it found.
  driver.app().time().timeScale = 0.3f; // slow motion before the hit
  game.feedback->StartRoutine(game.feedback->FreezeFrames(3));
  // Already zero before any frame has run: the routine takes effect as it is started.
  EXPECT_EQ(driver.app().time().timeScale, 0.0f);
  driver.Frames(2);
  EXPECT_EQ(driver.app().time().timeScale, 0.0f);
  // Five frames in all. The wait can't be on scaled time, which stands still at a scale of zero.
  driver.Frames(3);
  EXPECT_EQ(driver.app().time().timeScale, 1.0f);
}

TEST_F(FeedbackSoundsTest, TheOrbitShotFlashesShowsThePlanetPictureHidesThePlanetAndStopsCleanly) {
  BuildWith({PlanetFixture::Arc(Kind::Fair, -0.5f, 20)});
  FeedbackManager& f = *game.feedback;
  ASSERT_NE(f.m_planetImage, nullptr);
  f.PlayOrbitShot();
  EXPECT_TRUE(f.fireShowing());
  EXPECT_EQ(f.ballSpeed, 60000.0f);
  EXPECT_FLOAT_EQ(f.ShowPlanetSprite(), 1.5f);
  // The checkpoints fall at 1.1, 1.7 and 2.7 seconds: picture fully shown, flash bright, flash
  // gone.
  driver.Seconds(1.1);
  EXPECT_NEAR(f.m_planetImage->color.a, 1.0f, 1e-3f);
  driver.Seconds(0.6);
  EXPECT_GT(f.m_whiteFlashImage->color.a, 0.5f);
  driver.Seconds(1);
  EXPECT_NEAR(f.m_whiteFlashImage->color.a, 0.0f, 1e-3f);
  EXPECT_EQ(f.flashesShown(), 1);
  f.StopOrbitShot();
  EXPECT_FALSE(f.fireShowing());
  EXPECT_EQ(f.ballSpeed, 0.0f);
  EXPECT_EQ(f.m_planetImage->color.a, 0.0f);
  // Flashes asked faster than three a second are held back; reduced motion holds them all.
  for (int i = 0; i < 6; ++i)
    f.Flash(0, 0.01f, 0, 0.01f);
  // One flash from the orbit shot plus three of these six; the other three are refused.
  EXPECT_EQ(f.flashesShown(), 4);
  EXPECT_EQ(f.flashesHeldBack(), 3);
  // Lets the limit on flashes run out, so that the refusal below can come only from reduced
  // motion.
  driver.Seconds(1.5);
  preferences.SetInt(Quillo::Feedback::Comfort::ReducedMotionKey, 1);
  Engine::Preferences::SetShared(&preferences);
  EXPECT_FALSE(f.Flash(0, 0.01f, 0, 0.01f));
  // The shared pointer refers to this fixture's preferences and must not outlive them.
  Engine::Preferences::SetShared(nullptr);
}

TEST_F(FeedbackSoundsTest, ReducedMotionKeepsTheCameraFramedAndStillWithoutFlashes) {
  BuildWith({PlanetFixture::Arc(Kind::Fair, -0.5f, 40)});
  preferences.SetInt(Quillo::Feedback::Comfort::ReducedMotionKey, 1);
  Engine::Preferences::SetShared(&preferences);
  Drive(30); // a perfect drive: no lunge at the golfer, no lift ahead of the ball
  EXPECT_EQ(game.camera->perfectZoomDelta(), 0.0f);
  EXPECT_EQ(game.camera->perfectYDelta(), 0.0f);
  gm().StopGame();
  game.camera->canMove = false; // the follow would move it anyway: look at the shakes alone
  Engine::Transform& cam = game.camera->transform();
  const Engine::Vec3 before = cam.localPosition();
  game.feedback->PlayOrbitShotClubEffects();
  game.feedback->PlayOrbitShotBallParticles();
  for (int i = 0; i < 30; ++i) {
    driver.Frames(1);
    // Exact equality with the position before the effects, on each frame: even a tiny shake fails.
    EXPECT_EQ(cam.localPosition(), before);
  }
  EXPECT_FALSE(game.feedback->Flash(0, 0.1f, 0, 0.1f));
  Engine::Preferences::SetShared(nullptr);
}

} // namespace
} // namespace GameplayTest
