// Headphones pulled and plugged back in: the game plays on silently, then the music picks up again. SDL's
// disk driver stands in for a sound card (it writes to /dev/null at the speed of a real device).
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace Engine;
using namespace Engine::Audio;

TEST(AudioDevice, ALostDeviceGoesSilentAndOneThatComesBackPicksUpTheLoops) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  Testing::HeadlessDriver driver;
  driver.RegisterScene("S", [](Scene&) {});
  ASSERT_TRUE(driver.LoadScene("S"));
  auto* audio = static_cast<AudioSystem*>(&driver.app().AddSystem(std::make_unique<AudioSystem>(driver.app(), true)));
  if (audio->silent()) GTEST_SKIP() << "SDL's disk audio driver is not available here";

  auto music = AudioClip::FromSamples("music", 8000, 1, std::vector<std::int16_t>(8000, 500));
  auto hit = AudioClip::FromSamples("hit", 8000, 1, std::vector<std::int16_t>(4000, 500)); // half a second
  const int loop = audio->Play(music, OutputGroup::Music, 0.2f, 1, true);
  const int once = audio->Play(hit, OutputGroup::Sfx, 1, 1, false);
  ASSERT_NE(loop, 0);
  ASSERT_NE(once, 0);
  EXPECT_TRUE(audio->IsPlaying(loop));

  audio->OnDeviceLost();
  EXPECT_TRUE(audio->silent());
  EXPECT_TRUE(audio->IsPlaying(loop)); // the music keeps its place
  EXPECT_FALSE(audio->IsPlaying(once));
  // Meanwhile the game goes on making sounds, silently.
  const int later = audio->Play(hit, OutputGroup::Sfx, 1, 1, false);
  EXPECT_NE(later, 0);
  EXPECT_TRUE(audio->IsPlaying(later));
  driver.Frames(40);
  EXPECT_FALSE(audio->IsPlaying(later));
  audio->OnDeviceLost(); // said twice: nothing more happens
  EXPECT_TRUE(audio->silent());

  audio->OnDeviceBack();
  EXPECT_FALSE(audio->silent());
  EXPECT_TRUE(audio->IsPlaying(loop));
  EXPECT_EQ(audio->playingCount(), 1);
  EXPECT_NE(audio->Play(hit, OutputGroup::Sfx, 1, 1, false), 0);
  EXPECT_EQ(audio->playingCount(), 2);
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
}
