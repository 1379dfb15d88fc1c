/*
 * Tints a planet by multiplying its remembered colours with those of a look. ChangeDaytime drives
 * it: it filters the request, lets Remember record the untinted colours, swaps the sprite
 * materials, glides the materials and the camera, and finally recolours the grass. Working from
 * the remembered colours and not from those on screen keeps repeated changes from compounding.
 */
#include "world/DaytimeMaterial.h"

#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "world/PlanetManager.h"

#include <algorithm>
#include <cctype>
#include <string>

using Engine::Color;
using Engine::Render::MaterialPtr;

namespace {

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A null root gives an empty list, so a planet without a decoration parent simply has no tufts to
// recolour.
std::vector<Engine::Render::SpriteRenderer*> SpritesUnder(Engine::Transform* root) {
  if (!root) return {};
  return root->gameObject().GetComponentsInChildren<Engine::Render::SpriteRenderer>(true);
}

} // namespace

// The values follow the field order of Look: earth, floor, water, sparkle, sky, hills, background.
// The first six are multipliers, so white leaves a colour as it is; the background is used
// directly. Grey shares the day's values because its effect comes from the greyscale flags, not
// from a tint.
DaytimeMaterial::Look DaytimeMaterial::LookOf(DayTime dayTime) {
  switch (dayTime) {
  case DayTime::Night:
    // Moonlit: the ground sinks into blue, the water keeps a silver sparkle, the sky goes deep.
    return {{0.42f, 0.46f, 0.7f}, {0.5f, 0.58f, 0.82f},  {0.45f, 0.55f, 0.85f},    {0.85f, 0.9f, 1.0f},
            {0.22f, 0.26f, 0.5f}, {0.35f, 0.38f, 0.62f}, Color::FromHex("#1f2a52")};
  case DayTime::SunSet:
    // Low warm light: rose on the ground, gold on the water, a coral sky.
    return {{1.0f, 0.72f, 0.62f}, {1.0f, 0.8f, 0.62f},  {1.0f, 0.72f, 0.6f},      {1.0f, 0.85f, 0.5f},
            {1.0f, 0.62f, 0.55f}, {0.95f, 0.62f, 0.6f}, Color::FromHex("#f2727f")};
  case DayTime::Grey:
  case DayTime::Day:
  case DayTime::None:
  default:
    return {Color::White(), Color::White(), Color::White(),           Color::White(),
            Color::White(), Color::White(), Color::FromHex("#8fc9ff")};
  }
}

// The cases are the numbers of the enum, which ChangeDaytime stores, so the two have to stay in
// step. A 4, the number of the grey look, reads back as day.
DaytimeMaterial::DayTime DaytimeMaterial::FromSaved(int value) {
  switch (value) {
  case 2:
    return DayTime::Night;
  case 3:
    return DayTime::SunSet;
  default:
    return DayTime::Day;
  }
}

std::optional<DaytimeMaterial::DayTime> DaytimeMaterial::Parse(std::string_view name) {
  std::string n(name);
  // The parameter is unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char may hold.
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (n == "day") return DayTime::Day;
  if (n == "night") return DayTime::Night;
  if (n == "sunset") return DayTime::SunSet;
  if (n == "grey" || n == "gray") return DayTime::Grey;
  return std::nullopt;
}

const char* DaytimeMaterial::Name(DayTime dayTime) {
  switch (dayTime) {
  case DayTime::Day:
    return "day";
  case DayTime::Night:
    return "night";
  case DayTime::SunSet:
    return "sunset";
  case DayTime::Grey:
    return "grey";
  default:
    return "none";
  }
}

void DaytimeMaterial::Remember(PlanetManager& planet) {
  // The first call wins: after it the materials carry a tint, and recording them again would make
  // that tint part of the base.
  if (m_base) return;
  const PlanetManager::Materials& m = planet.m_materials;
  auto c = [](const MaterialPtr& p) { return p ? p->color : Color::White(); };
  // The entries are positional and must follow the field order of Base. A missing material is
  // recorded as white, which has no effect because the glide skips it later.
  m_base = Base{c(m.ground),
                c(m.bank),
                c(m.fair),
                c(m.hills),
                c(m.green),
                c(m.sand),
                c(m.water),
                c(m.sparkles),
                c(m.sky),
                c(m.backgroundHills),
                camera ? camera->backgroundColor : LookOf(DayTime::Day).background};
}

void DaytimeMaterial::ChangeDaytime(DayTime dayTime, PlanetManager* planet) {
  // With the default lastDayTime of None, a request for None ends here.
  if (dayTime == lastDayTime) return;
  if (!planet) {
    Engine::Log::Debug("world", "day time {}: no planet to show it on", Name(dayTime));
    return;
  }
  // An enum variable can hold a number outside its named values after a cast from int. Such a
  // value is turned away before anything is recorded, saved or recoloured.
  if (dayTime != DayTime::Grey && dayTime != DayTime::None && dayTime != DayTime::Day && dayTime != DayTime::Night &&
      dayTime != DayTime::SunSet) {
    Engine::Log::Debug("world", "day time {} is no look: nothing changes", static_cast<int>(dayTime));
    return;
  }
  // Has to run before the glides below start to change the colours it records.
  Remember(*planet);
  const std::vector<Engine::Render::SpriteRenderer*> sprites = SpritesUnder(&planet->transform());
  // Leaving grey means taking the shared grey material off the sprites again. None does this too,
  // but it is not saved.
  if (dayTime != DayTime::Grey) {
    for (auto* s : sprites)
      s->sharedMaterial = nullptr;
    if (datas && dayTime != DayTime::None) datas->SetDayTime(static_cast<int>(dayTime));
  }
  if (dayTime == DayTime::None) return; // no look: the materials stay as they are
  m_current = dayTime;
  const Look look = LookOf(dayTime);
  const Base& b = *m_base;
  // Kill once for the whole set: Glide's kill would stop the others' glides.
  Engine::Tweening::Tween::KillByTarget(this);
  const PlanetManager::Materials& m = planet->m_materials;
  const float seconds = transitionSeconds;
  // A glide starts from the material's present colour, so a change made halfway through another
  // continues from what is on screen. A duration of zero or less sets the target at once.
  auto glide = [this, seconds](const MaterialPtr& material, Color target) {
    if (!material) return;
    if (seconds <= 0)
      material->color = target;
    else
      Engine::Tweening::Tween::To(this, material->color, target, seconds).SetEase(Engine::Tweening::Ease::InOutSine);
  };
  // A base red of 0.8 under the night's earth tint of 0.42 becomes 0.336. Note the grouping: the
  // material named hills takes the earth tint with the ground and the banks, while look.hills
  // belongs to the background hills alone.
  glide(m.ground, Times(b.ground, look.earth));
  glide(m.bank, Times(b.bank, look.earth));
  glide(m.hills, Times(b.hills, look.earth));
  glide(m.fair, Times(b.fair, look.floor));
  glide(m.green, Times(b.green, look.floor));
  glide(m.sand, Times(b.sand, look.floor));
  glide(m.water, Times(b.water, look.water));
  glide(m.sparkles, Times(b.sparkles, look.sparkle));
  glide(m.sky, Times(b.sky, look.sky));
  glide(m.backgroundHills, Times(b.backgroundHills, look.hills));
  if (camera) {
    if (seconds <= 0)
      camera->backgroundColor = look.background;
    else
      Engine::Tweening::Tween::To(this, camera->backgroundColor, look.background, seconds)
          .SetEase(Engine::Tweening::Ease::InOutSine);
  }
  // The flag switches at once while the colours glide. It is written for colour looks as well,
  // which is what clears it after grey.
  const bool grey = dayTime == DayTime::Grey;
  for (const MaterialPtr& p :
       {m.ground, m.bank, m.fair, m.hills, m.green, m.sand, m.water, m.sparkles, m.sky, m.backgroundHills})
    if (p) p->greyscale = grey;
  if (grey) {
    // One material is created at the first grey request, then shared by the sprites and kept for
    // later requests.
    if (!m_greySprites) {
      m_greySprites = Engine::Render::Material::Create("GreyScaleSprites");
      m_greySprites->greyscale = true;
    }
    for (auto* s : sprites)
      s->sharedMaterial = m_greySprites;
  }
  // The grass tufts take the look's floor or earth colour over their own.
  for (auto* s : SpritesUnder(planet->decorationParent())) {
    // The tuft is the sprite's parent, or the sprite itself where the tuft draws on its own object.
    const Engine::Transform* parent = s->transform().parent();
    // The comparison is exact, including the "(Clone)" suffix, so a renamed tuft object would
    // silently keep its old colour.
    auto tuft = [&](const char* n) {
      return (parent && parent->gameObject().name() == n) || s->gameObject().name() == n;
    };
    std::string name;
    for (const char* n :
         {"InnerGrass(Clone)", "TopGrass1(Clone)", "TopGrass2(Clone)", "OuterGrass1(Clone)", "OuterGrass2(Clone)"})
      if (tuft(n)) name = n;
    // These colours are set without a glide. They start from the planet's stored grass colours, so
    // day and grey, whose tints are white, restore them exactly. A sprite that matched no name is
    // left alone.
    if (name == "InnerGrass(Clone)")
      s->color = Times(planet->m_innerGrassColor, look.floor);
    else if (name == "TopGrass1(Clone)" || name == "TopGrass2(Clone)")
      s->color = Times(planet->m_topGrassColor, look.floor);
    else if (name == "OuterGrass1(Clone)" || name == "OuterGrass2(Clone)")
      s->color = Times(planet->m_outerGrassColor, look.earth);
  }
}
