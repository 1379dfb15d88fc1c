#pragma once
// The planet's four looks: day, night, sunset and a grey (black-and-white) look. Each world's controller
// retints the planet's shared materials (earth and banks, turf, sand, water, sparkles, sky, background hills)
// and the camera's sky colour, gliding from the look on screen to the new one; the grey look turns every
// material and sprite of the planet to its grey copy. Choosing a colour look saves it as the player's; grey is
// never saved, so the next application of the first world brings the saved colour look back.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <optional>
#include <string_view>

class PlanetManager;
namespace Engine::Render {
class Camera;
}
namespace Quillo {
class GameDatas;
}

class DaytimeMaterial final : public Engine::Component {
public:
  enum class DayTime : std::int32_t { None = 0, Day = 1, Night = 2, SunSet = 3, Grey = 4 };

  // The colours a look multiplies the planet's own palette by.
  struct Look {
    Engine::Color earth, floor, water, sparkle, sky, hills, background;
  };
  static Look LookOf(DayTime dayTime);
  // A saved value read back: anything but a colour look is the day.
  static DayTime FromSaved(int value);
  // "day", "night", "sunset", "grey" (any case); nullopt otherwise.
  static std::optional<DayTime> Parse(std::string_view name);
  static const char* Name(DayTime dayTime);

  DayTime lastDayTime = DayTime::None; // a look whose request is ignored
  float transitionSeconds = 0.8f;      // 0: at once
  Engine::Render::Camera* camera = nullptr;
  Quillo::GameDatas* datas = nullptr;

  void ChangeDaytime(DayTime dayTime, PlanetManager* planet);
  DayTime current() const { return m_current; }

private:
  struct Base {
    Engine::Color ground, bank, fair, hills, green, sand, water, sparkles, sky, backgroundHills, camera;
  };
  void Remember(PlanetManager& planet);

  DayTime m_current = DayTime::None;
  std::optional<Base> m_base;
  Engine::Render::MaterialPtr m_greySprites;
};
