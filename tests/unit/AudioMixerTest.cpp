// The mixer's decibel scale and sound playback on the silent backend (no device, as in CI).
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using namespace Engine::Audio;

namespace {

// The scale is one of amplitude, gain = 10^(dB/20): -20 dB gives 0.1 and -6.0206 dB gives 0.5. The
// table also covers the bottom of the scale, where -80 and everything below it counts as silence.
TEST(AudioMixer, DecibelsToGain) {
  const struct {
    float db, linear;
  } cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {-40, 0.01f}, {-80, 0}, {-120, 0}, {6.0206f, 2.0f}};
  for (const auto& c : cases)
    EXPECT_NEAR(AudioMixer::DbToLinear(c.db), c.linear, 1e-4f) << c.db << " dB";
  // Not-a-number fails every comparison, so a plain range check would let it through into the
  // gain; it has to come out as exact silence.
  EXPECT_EQ(AudioMixer::DbToLinear(std::nanf("")), 0.0f);
  // The logarithm of 0 is minus infinity, so silence maps to the floor of the scale instead.
  EXPECT_FLOAT_EQ(AudioMixer::LinearToDb(0.0f), -80.0f);
  EXPECT_NEAR(AudioMixer::LinearToDb(0.5f), -6.0206f, 1e-3f);
}

TEST(AudioMixer, GroupsCombineWithMaster) {
  AudioMixer m;
  EXPECT_TRUE(m.SetFloat("Master", -6.0206f));
  EXPECT_TRUE(m.SetFloat("Music", -80));
  EXPECT_TRUE(m.SetFloat("Sfx", -6.0206f));
  EXPECT_NEAR(m.GroupGain(OutputGroup::Music), 0.0f, 1e-6f);
  // Gains multiply where decibels add: 0.5 from Master times 0.5 from Sfx is 0.25.
  EXPECT_NEAR(m.GroupGain(OutputGroup::Sfx), 0.25f, 1e-4f);
  EXPECT_TRUE(m.SetFloat("Master", 12));
  EXPECT_TRUE(m.SetFloat("Sfx", 0));
  // 12 dB on Master alone is a gain of about 3.98. The combined gain is capped at 1, but the
  // stored setting is not, so the next read still returns 12.
  EXPECT_FLOAT_EQ(m.GroupGain(OutputGroup::Sfx), 1.0f) << "never louder than recorded";
  float db = 0;
  EXPECT_TRUE(m.GetFloat("Master", db));
  EXPECT_FLOAT_EQ(db, 12);
  const auto version = m.version();
  EXPECT_FALSE(m.SetFloat("Voice", -3)) << "not an exposed parameter";
  EXPECT_FALSE(m.GetFloat("Voice", db));
  // A refused name must not count as a change to the mixer, so the version stays where it was.
  EXPECT_EQ(m.version(), version);
}

// The app owns the audio system and this struct keeps a plain pointer to it, valid only while the
// driver lives.
struct SilentAudio {
  SilentAudio() {
    driver.RegisterScene("S", [](Scene&) {});
    driver.LoadScene("S");
    audio = static_cast<AudioSystem*>(&driver.app().AddSystem(std::make_unique<AudioSystem>(driver.app(), false)));
  }
  Testing::HeadlessDriver driver;
  AudioSystem* audio;
};

TEST(AudioSource, PlaysForTheClipsLengthOnTheSilentBackend) {
  SilentAudio s;
  ASSERT_TRUE(s.audio->silent());
  auto clip = AudioClip::FromSamples("beep", 1000, 1, std::vector<std::int16_t>(500, 1000)); // half a second
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  auto& src = s.driver.scene().CreateObject("Speaker").AddComponent<AudioSource>();
  src.clip = clip;
  src.Play();
  EXPECT_TRUE(src.isPlaying());
  // At 60 frames a second, 20 frames are 0.33 s of the half-second clip; the next 15 bring it to
  // 0.58 s, past the end.
  s.driver.Frames(20);
  EXPECT_TRUE(src.isPlaying());
  s.driver.Frames(15);
  EXPECT_FALSE(src.isPlaying());

  src.pitch = 2.0f; // a tape played twice as fast lasts half as long
  src.Play();
  // At double pitch the clip lasts 0.25 s, which is 15 frames, so 16 are just enough.
  s.driver.Frames(16);
  EXPECT_FALSE(src.isPlaying());

  src.loop = true;
  src.pitch = 1.0f;
  src.Play();
  s.driver.Frames(120);
  EXPECT_TRUE(src.isPlaying()) << "loops";
  src.gameObject().SetActive(false);
  EXPECT_FALSE(src.isPlaying()) << "stops with its object";
}

TEST(AudioSource, MissingClipIsSilentAndDoesNotFail) {
  SilentAudio s;
  AudioClip::ClearCache();
  // An unknown path yields an empty clip, not null, so callers can pass it on without a check. The
  // playback calls below must accept that clip, and a null one too.
  auto clip = AudioClip::Load("audio/no_such_sound");
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->empty());
  auto& src = s.driver.scene().CreateObject("Speaker").AddComponent<AudioSource>();
  src.clip = clip;
  src.Play();
  src.PlayOneShot(clip);
  src.PlayOneShot(nullptr);
  EXPECT_FALSE(src.isPlaying());
  s.driver.Frames(2);
}

TEST(AudioSource, BuiltClipLoadsFromTheAssets) {
  // The build synthesises assets/audio/click.json into audio/click.wav.
  AudioClip::ClearCache();
  auto clip = AudioClip::Load("audio/click");
  ASSERT_FALSE(clip->empty()) << "the asset build did not produce audio/click.wav";
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_NEAR(clip->length(), 0.05f, 0.002f);
}

} // namespace
