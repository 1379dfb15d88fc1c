// The framework's widgets: the push button's hold repeat and click, the short number format in several
// cultures, and the currency counter's count.
#include "UIFrameworkSupport.h"

#include "sdk/OVCulture.h"
#include "ui/MathHelper.h"
#include "ui/UICurrencyUpdater.h"

#include <cstdint>
#include <limits>

namespace UIFrameworkTest {
namespace {

using Quillo::Helpers::MathHelper;

// --- hold repeat -------------------------------------------------------------------------------------------

struct HoldCase {
  const char* name;
  float delay, frequency;
  int frames;               // held this many frames of 1/64 s (exact in binary, so the boundaries are exact)
  std::vector<int> repeats; // frames (1-based) that repeat the click
};

struct HoldRepeatTest : ::testing::TestWithParam<HoldCase> {};

// Steps the repeater directly, with no button or scene. Frames count from 1 because after the nth
// step the hold has lasted n/64 s.
TEST_P(HoldRepeatTest, RepeatsOnTheExpectedFrames) {
  const HoldCase& c = GetParam();
  HoldRepeater hold;
  hold.delay = c.delay;
  hold.frequency = c.frequency;
  hold.Begin();
  std::vector<int> repeats;
  for (int frame = 1; frame <= c.frames; ++frame)
    if (hold.Step(1.0f / 64.0f)) repeats.push_back(frame);
  EXPECT_EQ(repeats, c.repeats);
  hold.End();
  EXPECT_FALSE(hold.Step(1.0f)) << "an ended hold never repeats";
}

// The two limits differ at the boundary: the delay counts as over when it is exactly reached, as
// 32/64 s is for 0.5, while the period has to be exceeded. The names go to GoogleTest unchanged,
// so they must hold letters, digits or underscores and be unique.
INSTANTIATE_TEST_SUITE_P(
    PushButton, HoldRepeatTest,
    ::testing::Values(
        // Half a second of holding, then once more than 0.1 s has passed since the last (7/64 s > 0.1 s).
        HoldCase{"HalfSecondDelayTenthPeriod", 0.5f, 0.1f, 64, {32, 39, 46, 53, 60}},
        // Exactly the period is not enough: 16/64 = 0.25 repeats only at 17/64.
        HoldCase{"PeriodMustBeExceeded", 0.25f, 0.25f, 64, {16, 33, 50}},
        HoldCase{"NoDelayNoPeriodRepeatsEveryFrame", 0, 0, 4, {1, 2, 3, 4}},
        HoldCase{"ReleasedBeforeTheDelay", 0.5f, 0.1f, 31, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameworkFixture, HeldButtonRepeatsAndTheReleaseAddsTheClick) {
  PushButton& button = Button("PlusButton", 100, 100, root->gameObject());
  button.repeatOnHold = true;
  button.holdDelay = 0.5f;
  button.holdFrequency = 0.1f;
  int clicks = 0;
  button.onClick.Subscribe([&] { ++clicks; });
  Frame();
  driver.PointerDown(Screen(250, 160));
  driver.Seconds(0.45);
  EXPECT_EQ(clicks, 0) << "nothing before the delay";
  EXPECT_TRUE(button.isHolding());
  // This brings the hold to 1 s. At 60 frames a second the delay ends near frame 30, and repeats 7
  // frames apart fall near 37, 44, 51 and 58.
  driver.Seconds(0.55);
  // Repeats after 0.5 s and then every 7 frames (>0.1 s at 1/60 s): 4 or 5 in the second half second.
  EXPECT_GE(clicks, 4);
  EXPECT_LE(clicks, 5);
  // The count may be 4 or 5, so the release is checked against the number actually seen.
  const int held = clicks;
  driver.PointerUp(Screen(250, 160));
  Frame();
  EXPECT_EQ(clicks, held + 1) << "the release brings the normal click";
  EXPECT_FALSE(button.isHolding());
  // A further second, longer than the delay and several periods, shows that the release really
  // ended the hold.
  driver.Seconds(1);
  EXPECT_EQ(clicks, held + 1);
}

TEST_F(FrameworkFixture, NotInteractableButtonNeitherClicksNorHolds) {
  PushButton& button = Button("PlusButton", 100, 100, root->gameObject());
  button.repeatOnHold = true;
  button.holdDelay = 0.2f; // a held press would repeat: the disabled one must not
  button.holdFrequency = 0.05f;
  // This image stands for the disabled look: the button shows it while it is not interactable and
  // hides it again afterwards.
  Engine::UI::Image& disable = Box("Disabled", 0, 0, 300, 120, &button.gameObject()).AddComponent<Engine::UI::Image>();
  button.SetParts(button.GetComponent<Engine::UI::Image>(), button.label(), nullptr, &disable);
  int clicks = 0;
  button.onClick.Subscribe([&] { ++clicks; });
  button.SetInteractable(false);
  EXPECT_TRUE(disable.gameObject().activeSelf());
  Frame();
  driver.PointerDown(Screen(250, 160));
  driver.Seconds(0.5);
  driver.PointerUp(Screen(250, 160));
  Frame();
  EXPECT_EQ(clicks, 0);
  button.SetInteractable(true);
  EXPECT_FALSE(disable.gameObject().activeSelf());
  // The same point clicks once the button is enabled, so the zero above came from the disabled
  // state and not from a press that missed.
  driver.Tap(Screen(250, 160));
  EXPECT_EQ(clicks, 1);
}

TEST_F(FrameworkFixture, ClickScalesAndSettlesBackToTheUnitScale) {
  PushButton& button = Button("PlayButton", 100, 100, root->gameObject());
  button.bounceOnClick = true;
  int sounds = 0;
  // The sound hook is static and shared by the buttons, and this lambda refers to a local. It has
  // to be cleared before the test returns, or a later click would call it with a dangling
  // reference.
  PushButton::clickSound() = [&] { ++sounds; };
  Frame();
  driver.PointerDown(Screen(250, 160));
  driver.Seconds(0.1);
  // While the finger is down the button shrinks to about 0.85 of its size; after the release it
  // has to return to 1, so that clicks do not add up to a lasting change.
  EXPECT_NEAR(button.transform().localScale().x, 0.85f, 0.02f);
  driver.PointerUp(Screen(250, 160));
  driver.Seconds(0.5);
  EXPECT_NEAR(button.transform().localScale().x, 1.0f, 1e-4f);
  EXPECT_EQ(sounds, 1);
  PushButton::clickSound() = nullptr;
}

TEST_F(FrameworkFixture, LanguageButtonRaisesOnlyItsLanguage) {
  GameObject& go = Box("FrenchButton", 100, 100, 300, 120, &root->gameObject());
  auto& image = go.AddComponent<Engine::UI::Image>();
  auto& button = go.AddComponent<LanguageButton>();
  button.SetParts(&image, nullptr);
  button.language = Quillo::Types::Language::French;
  std::vector<Quillo::Types::Language> got;
  int plainClicks = 0;
  button.onClick.Subscribe([&](Quillo::Types::Language l) { got.push_back(l); });
  // LanguageButton has an onClick of its own that hides the base class's, so the cast is needed to
  // reach the plain event. A tap must raise the language event and leave the base event and the
  // click sound alone.
  static_cast<PushButton&>(button).onClick.Subscribe([&] { ++plainClicks; });
  int sounds = 0;
  PushButton::clickSound() = [&] { ++sounds; };
  Frame();
  // The box starts at (100, 100) and is 300 x 120, so this is its centre.
  driver.Tap(Screen(250, 160));
  EXPECT_EQ(got, std::vector<Quillo::Types::Language>{Quillo::Types::Language::French});
  EXPECT_EQ(plainClicks, 0);
  EXPECT_EQ(sounds, 0);
  PushButton::clickSound() = nullptr;
}

// --- short number format -----------------------------------------------------------------------------------

struct NotationCase {
  // The culture decides the decimal and group separators; the suffix letters are the same in all
  // these cultures.
  const char* culture;
  std::uint64_t value;
  const char* text;
};

struct NotationTest : ::testing::TestWithParam<NotationCase> {};

TEST_P(NotationTest, WritesTheShortForm) {
  const NotationCase& c = GetParam();
  const auto culture = Orvane::OVCulture::FromLocale(c.culture);
  EXPECT_EQ(MathHelper::ConvertToEgineeringNotation(c.value, culture), c.text) << c.culture << " " << c.value;
}

constexpr std::uint64_t E15 = 1000000000000000ull;
// A macro, because the expected texts are built by joining string literals, which a constant
// variable would not allow.
#define NBSP "\u00A0"

// Below 10 units there are two decimals, below 100 one, and from 100 none. Suffix and decimals are
// chosen before rounding: 9999 is 9.999 thousand, gets two decimals and becomes 10.00K, and 99999
// becomes 100.0K. In the same way 999999 stays in thousands and rounds to 1,000K, which is why a
// group separator can appear.
INSTANTIATE_TEST_SUITE_P(
    MathHelper, NotationTest,
    ::testing::Values(
        NotationCase{"en-US", 0, "0"}, NotationCase{"en-US", 999, "999"}, NotationCase{"en-US", 1000, "1.00K"},
        NotationCase{"en-US", 1005, "1.01K"}, // 1.005 to 15 digits, half away from zero
        NotationCase{"en-US", 9999, "10.00K"}, NotationCase{"en-US", 12345, "12.3K"},
        NotationCase{"en-US", 99999, "100.0K"}, NotationCase{"en-US", 100000, "100K"},
        NotationCase{"en-US", 999999, "1,000K"}, NotationCase{"en-US", 1000000, "1.00M"},
        NotationCase{"en-US", 1500000, "1.50M"}, NotationCase{"en-US", 123456789, "123M"},
        NotationCase{"en-US", 1234567890, "1.23B"}, NotationCase{"en-US", 98765432109ull, "98.8B"},
        NotationCase{"en-US", 1000000000000ull, "1.00T"}, NotationCase{"en-US", 999999999999999ull, "1,000T"},
        NotationCase{"en-US", E15, "1.00Qa"}, NotationCase{"en-US", 12345678901234567ull, "12.3Qa"},
        NotationCase{"en-US", 123456789012345678ull, "123Qa"},
        // Read as a double, 10^18 - 1 is 10^18: plain digits.
        NotationCase{"en-US", 999999999999999999ull, "999999999999999999"},
        NotationCase{"en-US", 1000000000000000000ull, "1000000000000000000"},
        NotationCase{"en-US", std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
        NotationCase{"fr-FR", 999, "999"}, NotationCase{"fr-FR", 1000, "1,00K"}, NotationCase{"fr-FR", 12345, "12,3K"},
        NotationCase{"fr-FR", 999999, "1" NBSP "000K"}, NotationCase{"fr-FR", 1500000, "1,50M"},
        NotationCase{"fr-FR", 999999999999999ull, "1" NBSP "000T"}, NotationCase{"de-DE", 1000, "1,00K"},
        NotationCase{"de-DE", 12345, "12,3K"}, NotationCase{"de-DE", 999999, "1.000K"},
        NotationCase{"de-DE", 1500000, "1,50M"}, NotationCase{"ja-JP", 999, "999"},
        NotationCase{"ja-JP", 1000, "1.00K"}, NotationCase{"ja-JP", 12345, "12.3K"},
        NotationCase{"ja-JP", 999999, "1,000K"}, NotationCase{"ja-JP", 1500000, "1.50M"}),
    [](const auto& info) {
      // GoogleTest does not allow a hyphen in a name, so "en-US" becomes "en_US". Culture and
      // value together must be unique, so a row may not be listed twice.
      std::string n = std::string(info.param.culture) + "_" + std::to_string(info.param.value);
      for (char& ch : n)
        if (ch == '-') ch = '_';
      return n;
    });

TEST(MathHelper, GroupsAndDecimalsFollowTheCulture) {
  struct Case {
    const char* culture;
    const char* text;
  };
  // 1234567.891 with one decimal, as the platform's "n1" writes it (French with a plain no-break space).
  for (const Case& c : {Case{"en-US", "1,234,567.9"}, Case{"fr-FR", "1" NBSP "234" NBSP "567,9"},
                        Case{"de-DE", "1.234.567,9"}, Case{"ja-JP", "1,234,567.9"}})
    EXPECT_EQ(MathHelper::FormatNumber(1234567.891, 1, Orvane::OVCulture::FromLocale(c.culture)), c.text) << c.culture;
  const auto en = Orvane::OVCulture::FromLocale("en-US");
  // Rounding to even would give 0 here and 2 for the next value. The last check carries through
  // all the digits, so the result also gains a group separator.
  EXPECT_EQ(MathHelper::FormatNumber(0.5, 0, en), "1");
  EXPECT_EQ(MathHelper::FormatNumber(2.5, 0, en), "3") << "halves away from zero, not to even";
  EXPECT_EQ(MathHelper::FormatNumber(0.004, 2, en), "0.00");
  EXPECT_EQ(MathHelper::FormatNumber(999.995, 2, en), "1,000.00");
}

// This overload takes no culture and reads the current one at each call. That setting is shared,
// so the test resets it at the end.
TEST(MathHelper, UsesTheCurrentCulture) {
  Orvane::OVCulture::SetCurrent(Orvane::OVCulture::FromLocale("fr-FR"));
  EXPECT_EQ(MathHelper::ConvertToEgineeringNotation(1500), "1,50K");
  Orvane::OVCulture::SetCurrent(Orvane::OVCulture::FromLocale("en-US"));
  EXPECT_EQ(MathHelper::ConvertToEgineeringNotation(1500), "1.50K");
  Orvane::OVCulture::ResetCurrent();
}

// --- currency counter --------------------------------------------------------------------------------------

struct CounterFixture : FrameworkFixture {
  UICurrencyUpdater* counter = nullptr;
  Engine::UI::Text* text = nullptr;
  void SetUp() override {
    FrameworkFixture::SetUp();
    // Fixes the culture so that expected texts such as "1.00K" do not depend on what was current
    // before; TearDown undoes it.
    Orvane::OVCulture::SetCurrent(Orvane::OVCulture::FromLocale("en-US"));
    GameObject& go = Box("CoinCounter", 100, 1700, 400, 100, &root->gameObject());
    text = &go.AddComponent<Engine::UI::Text>();
    counter = &go.AddComponent<UICurrencyUpdater>();
    counter->SetField(text);
  }
  void TearDown() override {
    Orvane::OVCulture::ResetCurrent();
    FrameworkFixture::TearDown();
  }
};

TEST_F(CounterFixture, CountsUpForTheDurationAndEndsExactly) {
  struct Case {
    std::uint64_t from, to;
    float duration;
    const char* endText;
  };
  // The cases cover a long count, a target whose text is rounded, and a short count that passes
  // from plain digits to the K form.
  for (const Case& c : {Case{0, 1000, 3, "1.00K"}, Case{0, 123457, 1, "123K"}, Case{977, 1003, 0.5f, "1.00K"}}) {
    counter->SetAmount(c.from);
    // UpdateValue sets the range and asks for animation; the count starts with TriggerUpdate, so
    // the subscription in between cannot miss the end.
    counter->UpdateValue(c.from, c.to, true);
    int ended = 0;
    const auto handle = counter->onAnimationEndEvent.Subscribe([&] { ++ended; });
    counter->TriggerUpdate(c.duration);
    std::uint64_t last = c.from;
    int frames = 0;
    bool increasing = true;
    // 600 frames are 10 s, well over the longest case of 3 s, so a count that does not end fails
    // the test instead of hanging it.
    while (!ended && frames < 600) {
      Frame();
      ++frames;
      if (counter->currentDisplayedValue() < last) increasing = false;
      last = counter->currentDisplayedValue();
    }
    // The handler refers to this pass's local counter, so it has to be removed before the pass
    // ends.
    counter->onAnimationEndEvent.Unsubscribe(handle);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(increasing);
    // The text cannot show this: 123457 reads "123K" and 1003 reads "1.00K".
    EXPECT_EQ(counter->currentDisplayedValue(), c.to) << "the end value is exact";
    EXPECT_EQ(text->text(), c.endText);
    // Two frames of tolerance at 60 a second: the 3 s case may take about 178 to 182 frames.
    EXPECT_NEAR(frames / 60.0, c.duration, 2.0 / 60.0) << c.to;
  }
}

// There is no counting down. The old text stays until the next frame, and then the target appears
// at once although a duration of 1 s was given.
TEST_F(CounterFixture, ATargetBelowTheStartJumpsAfterOneFrame) {
  counter->SetAmount(5000);
  counter->UpdateValue(5000, 120, true);
  counter->TriggerUpdate(1);
  EXPECT_EQ(text->text(), "5.00K");
  Frame();
  EXPECT_EQ(counter->currentDisplayedValue(), 120u);
  EXPECT_EQ(text->text(), "120");
}

TEST_F(CounterFixture, WithoutAnimationTheValueIsShownWhenEnabled) {
  counter->UpdateValue(10, 2500, false);
  // TriggerUpdate is not called here. Switching the object off and on is what brings the new value
  // to the text, with no count started.
  counter->gameObject().SetActive(false);
  counter->gameObject().SetActive(true);
  EXPECT_EQ(text->text(), "2.50K");
  EXPECT_FALSE(counter->isCounting());
}

} // namespace
} // namespace UIFrameworkTest
