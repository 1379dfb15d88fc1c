// The screens' sounds in the real main scene, heard at the audio system (its silent backend): a button's
// click, the gift wheel ticking past each segment and its congratulation, the end-of-game sting and the coins
// collected. Every one of them goes through the mixer's effects group, so the player's effects volume and sound
// switch act on them.
#include "MainSceneTestSupport.h"

#include "app/ScreenHooks.h"
#include "engine/audio/AudioSystem.h"
#include "gameplay/FeedbackManager.h"
#include "ui/PushButton.h"

#include <algorithm>
#include <cmath>

namespace MainSceneTest {
namespace {

using Engine::Audio::AudioSystem;

struct SoundCase {
  const char* what;
  // What the player does; true once the moment is over.
  std::function<bool(MainSceneFixture&)> act;
  std::vector<std::string> inOrder; // each heard, first times in this order
  std::string repeated;             // heard many times, all before the last of inOrder
};

class HeardFixture : public MainSceneFixture {
protected:
  std::vector<AudioSystem::PlayRecord> played;
  Engine::EventHandle handle = 0;

  void SetUp() override {
    MainSceneFixture::SetUp();
    driver.app().AddSystem(std::make_unique<AudioSystem>(driver.app(), false));
    Quillo::InstallScreenHooks(driver.app()); // the buttons' click, as the game wires it
    handle = AudioSystem::OnPlay().Subscribe([this](const AudioSystem::PlayRecord& r) { played.push_back(r); });
    Frames(2);
    played.clear();
  }
  void TearDown() override {
    AudioSystem::OnPlay().Unsubscribe(handle);
    Quillo::UI::PushButton::clickSound() = nullptr;
    MainSceneFixture::TearDown();
  }
  std::vector<std::string> Clips() const {
    std::vector<std::string> out;
    for (const auto& r : played)
      out.push_back(r.clip);
    return out;
  }
  long Count(const std::string& clip) const {
    return std::count_if(played.begin(), played.end(), [&](const auto& r) { return r.clip == clip; });
  }
  // Index of the first (or last) time `clip` was heard; the number heard when never.
  std::size_t First(const std::string& clip) const {
    for (std::size_t i = 0; i < played.size(); ++i)
      if (played[i].clip == clip) return i;
    return played.size();
  }
  std::size_t Last(const std::string& clip) const {
    for (std::size_t i = played.size(); i-- > 0;)
      if (played[i].clip == clip) return i;
    return played.size();
  }
};

class InterfaceSoundsTest : public HeardFixture, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(InterfaceSoundsTest, IsHeardInOrderThroughTheEffectsGroup) {
  const SoundCase& c = GetParam();
  ASSERT_TRUE(c.act(*this)) << ::testing::PrintToString(Clips());
  for (std::size_t i = 0; i < c.inOrder.size(); ++i) {
    ASSERT_LT(First(c.inOrder[i]), played.size()) << c.inOrder[i] << " in " << ::testing::PrintToString(Clips());
    if (i > 0) {
      EXPECT_LT(First(c.inOrder[i - 1]), First(c.inOrder[i]));
    }
  }
  if (!c.repeated.empty()) {
    // Five turns and more of eight segments: a tick for most of them, none once the wheel has stopped.
    EXPECT_GT(Count(c.repeated), 12);
    EXPECT_LT(Last(c.repeated), First(c.inOrder.back()));
  }
  for (const auto& r : played)
    EXPECT_EQ(r.group, Engine::Audio::OutputGroup::Sfx) << r.clip;
}

INSTANTIATE_TEST_SUITE_P(
    Table, InterfaceSoundsTest,
    ::testing::Values(SoundCase{"a button",
                                [](MainSceneFixture& f) {
                                  return f.TapControl("SettingsButton") &&
                                         f.RunUntil([&] { return f.current() == "SettingsPanel"; }, 2);
                                },
                                {"audio/click.wav"},
                                ""},
                      SoundCase{"the gift wheel",
                                [](MainSceneFixture& f) {
                                  f.main->OpenPanelNamed(Quillo::Screens::ScreenNames::GiftWheelPanel);
                                  if (!f.RunUntil([&] { return f.Interactable("GiftWheelSpinButton"); }, 3))
                                    return false;
                                  f.TapControl("GiftWheelSpinButton");
                                  return f.RunUntil([&] { return f.Interactable("GiftWheelCollectButton"); }, 8);
                                },
                                {"audio/click.wav", "audio/wheel_tick.wav", "audio/congratulation.wav"},
                                "audio/wheel_tick.wav"},
                      SoundCase{"collecting a game's coins",
                                [](MainSceneFixture& f) { return f.EndGame(120) && f.CollectAndWait(); },
                                {"audio/end_game.wav", "audio/click.wav", "audio/coin.wav"},
                                ""}),
    RowName<SoundCase>);

TEST_F(HeardFixture, AHoleIsSungOnceThoughTheGameAndItsPanelBothAnswerTheLanding) {
  gm().onHoleLanding.Raise(GameManager::HoleScores::Eagle);
  Frames(1);
  EXPECT_EQ(Count("audio/eagle.wav"), 1) << ::testing::PrintToString(Clips());
  // Another hole on a later frame is sung again.
  gm().onHoleLanding.Raise(GameManager::HoleScores::Eagle);
  Frames(1);
  EXPECT_EQ(Count("audio/eagle.wav"), 2);
}

TEST_F(MainSceneFixture, CollectingAGamesCoinsBurstsThemOverTheViewSizedByThePay) {
  FeedbackManager* fx = gm().feedback;
  ASSERT_NE(fx, nullptr);
  const std::uint64_t before = datas->coins();
  ASSERT_TRUE(EndGame(100));
  EXPECT_EQ(fx->coinBurstsPlayed(), 0); // not before the card pays
  ASSERT_TRUE(CollectAndWait());
  const std::uint64_t paid = datas->coins() - before;
  ASSERT_GT(paid, 0u);
  EXPECT_EQ(fx->coinBurstsPlayed(), 1);
  EXPECT_NEAR(fx->lastCoinBurst(), std::pow(static_cast<float>(paid), 0.75f), 1e-3f);
}

} // namespace
} // namespace MainSceneTest
