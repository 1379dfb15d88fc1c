// What the player hears and feels when the character unlock's slide completes: the congratulation, and a
// medium impact only with vibration on.
#include "CollectionTestSupport.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/platform/Haptics.h"
#include "feedback/UISounds.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace CollectionTest {
namespace {

using Engine::Audio::AudioSystem;
using Engine::Haptics::Impact;

TEST_F(CollectionFixture, TheUnlockSlideEndsWithTheCongratulationAndAMediumImpactWhenVibrationIsOn) {
  Start();
  driver.app().AddSystem(std::make_unique<AudioSystem>(driver.app(), false));
  Quillo::Feedback::UISounds::Build(driver.scene().CreateObject("UISounds")); // as the game scene has it
  driver.Frames(1);
  std::vector<std::string> heard;
  std::vector<Impact> felt;
  const auto playHandle = AudioSystem::OnPlay().Subscribe([&](const AudioSystem::PlayRecord& r) {
    heard.push_back(r.clip);
    EXPECT_EQ(r.group, Engine::Audio::OutputGroup::Sfx) << r.clip;
  });
  const auto feltHandle = Engine::Haptics::OnPlayed().Subscribe([&](Impact i) { felt.push_back(i); });
  int golfer = 4;
  for (bool vibration : {true, false}) {
    SCOPED_TRACE(vibration);
    datas->SetIsVibrationActive(vibration);
    datas->UnlockCharacter(golfer);
    main->OpenPopupNamed("CharacterUnlockPopup");
    unlock->AnimateSlide(golfer++);
    heard.clear();
    felt.clear();
    driver.Seconds(2.5);
    ASSERT_TRUE(unlock->animationComplete());
    EXPECT_NE(std::find(heard.begin(), heard.end(), "audio/congratulation.wav"), heard.end());
    EXPECT_EQ(felt, vibration ? std::vector<Impact>{Impact::Medium} : std::vector<Impact>{});
    ASSERT_TRUE(TapControl("KeepGolferButton"));
    driver.Frames(30);
  }
  AudioSystem::OnPlay().Unsubscribe(playHandle);
  Engine::Haptics::OnPlayed().Unsubscribe(feltHandle);
}

} // namespace
} // namespace CollectionTest
