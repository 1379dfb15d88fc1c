// The planet's day, night, sunset and grey looks: what each does to the shared materials, the sky and the
// sprites, which looks are saved, the glide between looks, and the look the first world comes back in.
#include "GameplayFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/CameraManager.h"
#include "world/DaytimeMaterial.h"

namespace GameplayTest {
namespace {

using DayTime = DaytimeMaterial::DayTime;

// Multiplies channel by channel, the way a look tints a material: 0.5 under a tint of 0.4 should
// read 0.2.
Engine::Color Times(Engine::Color a, Engine::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Alpha is not compared, so a look that changed only the opacity would pass here.
void ExpectColor(Engine::Color got, Engine::Color want) {
  EXPECT_NEAR(got.r, want.r, 1e-4f);
  EXPECT_NEAR(got.g, want.g, 1e-4f);
  EXPECT_NEAR(got.b, want.b, 1e-4f);
}

// Puts a DaytimeMaterial on a one-arc planet and wires it by hand, so the tests call ChangeDaytime
// directly; only the test of the saved look goes through the game manager.
class DayTimeTest : public GameplayFixture {
protected:
  DaytimeMaterial* daytime = nullptr;
  Engine::Render::SpriteRenderer* sprite = nullptr;
  // The untinted colours, read before a look is applied. Expected values are multiplied from
  // these, not from the current colour, so a look that piled its tint on top of the previous one
  // would fail.
  Engine::Color fair, sky;

  void SetUp() override {
    Build(StandardPlanet({PlanetFixture::Arc(Kind::Fair, -0.5f, 20)}));
    daytime = &planet->gameObject().AddComponent<DaytimeMaterial>();
    daytime->datas = datas.get();
    daytime->camera = game.camera->m_camera;
    // With no glide a look is complete when ChangeDaytime returns, which is why most tests check
    // colours without running a frame. The glide test sets its own duration.
    daytime->transitionSeconds = 0;
    // A sprite on the planet, as the decorations are.
    sprite = &driver.scene().CreateObject("Rock", &planet->transform()).AddComponent<Engine::Render::SpriteRenderer>();
    fair = planet->m_materials.fair->color;
    sky = planet->m_materials.sky->color;
  }
};

TEST_F(DayTimeTest, EachLookTintsTheMaterialsAndTheSkyAndOnlyColourLooksAreSaved) {
  struct Case {
    DayTime look;
    bool grey;
    int saved;
  };
  // Starts from the value saved for day, so the 2 expected after the first case can only come from
  // choosing night.
  datas->SetDayTime(1);
  // The order matters. Grey follows sunset so that the saved 3 can be seen to survive it, and day
  // comes last so that the sprite has a grey material to lose.
  for (const Case& c : {Case{DayTime::Night, false, 2}, Case{DayTime::SunSet, false, 3}, Case{DayTime::Grey, true, 3},
                        Case{DayTime::Day, false, 1}}) {
    SCOPED_TRACE(DaytimeMaterial::Name(c.look));
    daytime->ChangeDaytime(c.look, planet);
    const DaytimeMaterial::Look look = DaytimeMaterial::LookOf(c.look);
    ExpectColor(planet->m_materials.fair->color, Times(fair, look.floor));
    ExpectColor(planet->m_materials.sky->color, Times(sky, look.sky));
    ExpectColor(game.camera->m_camera->backgroundColor, look.background);
    EXPECT_EQ(planet->m_materials.fair->greyscale, c.grey);
    EXPECT_EQ(planet->m_materials.water->greyscale, c.grey);
    // A sprite without a shared material counts as not grey, so the null test has to come first.
    EXPECT_EQ(sprite->sharedMaterial && sprite->sharedMaterial->greyscale, c.grey);
    EXPECT_EQ(datas->dayTime(), c.saved); // grey keeps the last colour look saved
    EXPECT_EQ(daytime->current(), c.look);
  }
  // Day after grey: the planet's sprites have their ordinary material again.
  EXPECT_EQ(sprite->sharedMaterial, nullptr);
}

TEST_F(DayTimeTest, TheIgnoredLookAndNoLookChangeNothing) {
  // ChangeDaytime skips the look named by lastDayTime, saving included: the stored value is still
  // 1 after night is asked for.
  daytime->lastDayTime = DayTime::Night;
  daytime->ChangeDaytime(DayTime::Night, planet);
  ExpectColor(planet->m_materials.fair->color, fair);
  EXPECT_EQ(datas->dayTime(), 1);
  daytime->ChangeDaytime(DayTime::None, planet);
  ExpectColor(planet->m_materials.fair->color, fair);
  // 9 matches no look. It must be ignored as None is, leaving both the colours and the current
  // look as they were.
  daytime->ChangeDaytime(static_cast<DayTime>(9), planet);
  ExpectColor(planet->m_materials.fair->color, fair);
  EXPECT_EQ(daytime->current(), DayTime::None);
}

TEST_F(DayTimeTest, ALookGlidesInAndASecondChoiceTakesOverFromWhereTheFirstIs) {
  // 0.4 of 0.8 seconds is halfway, so the blue channel must lie strictly between the untinted
  // colour and the night one.
  daytime->transitionSeconds = 0.8f;
  daytime->ChangeDaytime(DayTime::Night, planet);
  driver.Seconds(0.4);
  const Engine::Color night = Times(fair, DaytimeMaterial::LookOf(DayTime::Night).floor);
  const Engine::Color mid = planet->m_materials.fair->color;
  EXPECT_LT(mid.b, fair.b);
  EXPECT_GT(mid.b, night.b);
  // Sunset chosen halfway: no jump back to day, it glides on from here.
  daytime->ChangeDaytime(DayTime::SunSet, planet);
  driver.Frames(1);
  // One frame is about 2 % of the glide, so 0.05 leaves room for that step but not for a jump back
  // to the day colour.
  EXPECT_NEAR(planet->m_materials.fair->color.b, mid.b, 0.05f);
  // A full second outlasts the 0.8 second glide. The end colour is computed from the untinted one,
  // so the half-finished night must leave no trace.
  driver.Seconds(1);
  ExpectColor(planet->m_materials.fair->color, Times(fair, DaytimeMaterial::LookOf(DayTime::SunSet).floor));
}

TEST_F(DayTimeTest, GrassTuftsTakeTheLooksColoursByTheirTemplatesNamesOnly) {
  // Builds a tuft as the decoration templates do: the name is on the root and the picture on its
  // child, so the look has to match the root's name and recolour the sprite below it.
  auto tuft = [&](const char* name) {
    Engine::GameObject& o = driver.scene().CreateObject(name, planet->decorationParent());
    auto& s = driver.scene().CreateObject("Sprite", &o.transform()).AddComponent<Engine::Render::SpriteRenderer>();
    s.color = Engine::Color(0.3f, 0.9f, 0.3f);
    return &s;
  };
  ASSERT_NE(planet->decorationParent(), nullptr);
  auto* inner = tuft("InnerGrass(Clone)");
  auto* outer = tuft("OuterGrass2(Clone)");
  auto* other = tuft("Flower(Clone)");
  daytime->ChangeDaytime(DayTime::Night, planet);
  const DaytimeMaterial::Look night = DaytimeMaterial::LookOf(DayTime::Night);
  // Tufts start from the planet's grass colours, not from the green they were created with. Inner
  // grass follows the look's floor tint and outer grass its earth tint.
  ExpectColor(inner->color, Times(planet->m_innerGrassColor, night.floor));
  ExpectColor(outer->color, Times(planet->m_outerGrassColor, night.earth));
  ExpectColor(other->color, Engine::Color(0.3f, 0.9f, 0.3f));
}

TEST_F(DayTimeTest, TheFirstWorldComesBackInTheSavedColourLook) {
  datas->SetDayTime(2);
  datas->SetSelectedWorldId(0);
  gm().UpdateWorld();
  ASSERT_NE(gm().m_planet, nullptr);
  ASSERT_NE(gm().m_daytime, nullptr);
  EXPECT_EQ(gm().m_daytime->current(), DayTime::Night);
  // Grey is shown but not stored, so the saved 2 is what the next UpdateWorld finds. The component
  // is read from the manager again after that call because the planet has been replaced.
  gm().ChangeDayTime(DayTime::Grey);
  EXPECT_EQ(datas->dayTime(), 2);
  gm().UpdateWorld(); // a new planet for the same world: night again, not grey
  ASSERT_NE(gm().m_daytime, nullptr);
  EXPECT_EQ(gm().m_daytime->current(), DayTime::Night);
  EXPECT_FALSE(gm().m_planet->m_materials.fair->greyscale);
}

TEST(DayTimeNamesTest, SavedValuesAndNamesReadBack) {
  EXPECT_EQ(DaytimeMaterial::FromSaved(2), DayTime::Night);
  EXPECT_EQ(DaytimeMaterial::FromSaved(3), DayTime::SunSet);
  // 1 is day's own saved value; the other four match no saved look and fall back to day.
  for (int bad : {0, 1, 4, -7, 99})
    EXPECT_EQ(DaytimeMaterial::FromSaved(bad), DayTime::Day) << bad;
  EXPECT_EQ(DaytimeMaterial::Parse("Night"), DayTime::Night);
  EXPECT_EQ(DaytimeMaterial::Parse("gray"), DayTime::Grey);
  // Unlike FromSaved, Parse does not fall back to day: an unknown name gives no value, so the
  // caller can tell it from a real choice.
  EXPECT_EQ(DaytimeMaterial::Parse("noon"), std::nullopt);
}

} // namespace
} // namespace GameplayTest
