#pragma once
// The jackpot's chances, worked out from the tuning's weighted table exactly as a spin draws them: a spin
// picks a whole number from 0 to 99 and walks the table, so each multiplier's share of those hundred numbers
// is its chance in percent. Draws past the table's total fall back to the first row, and that share is
// counted too, so the odds the player reads always add up to 100 and always tell the truth.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Random;
}

namespace Quillo {
struct GameSettings;
class GameDatas;
} // namespace Quillo

namespace Quillo::Scene::MainScene::UI {

// The very first jackpot of a player always pays this.
inline constexpr int FirstJackpotMultiplier = 30;
// The multiplier the machine shows before any spin of the scene.
inline constexpr int DefaultJackpotMultiplier = 10;
// A spin draws from [0, JackpotDrawRange).
inline constexpr int JackpotDrawRange = 100;

struct JackpotOdd {
  int multiplier = 1;
  int percent = 0; // out of JackpotDrawRange draws
  bool operator==(const JackpotOdd&) const = default;
};

// Every multiplier a spin can give, with its percent, in the table's order of first appearance; multipliers
// listed twice are merged and rows no draw reaches are left out.
std::vector<JackpotOdd> JackpotOddsOf(const GameSettings& settings);

// The summary the jackpot screen shows under the machine: each odd written with `entryFormat` (a translated
// text where {0} is the multiplier and {1} the percent, e.g. "x{0} {1}%"), joined by `separator`.
std::string JackpotOddsLine(const std::vector<JackpotOdd>& odds, const std::string& entryFormat,
                            const std::string& separator);

// The multiplier of the next jackpot: the first one of a player pays FirstJackpotMultiplier and clears the
// saved flag; every later one draws from the table.
int DrawJackpotGain(GameDatas& datas, const GameSettings& settings, Engine::Random& random);

} // namespace Quillo::Scene::MainScene::UI
