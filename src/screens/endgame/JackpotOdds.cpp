#include "screens/endgame/JackpotOdds.h"

#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/Random.h"

#include <map>

namespace Quillo::Scene::MainScene::UI {

namespace {

// Writes {0} and {1} of a translated entry; anything else in it stays as written.
std::string FillEntry(const std::string& format, int multiplier, int percent) {
  std::string out;
  out.reserve(format.size() + 8);
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' &&
        (format[i + 1] == '0' || format[i + 1] == '1')) {
      out += std::to_string(format[i + 1] == '0' ? multiplier : percent);
      i += 2;
    } else {
      out += format[i];
    }
  }
  return out;
}

} // namespace

std::vector<JackpotOdd> JackpotOddsOf(const GameSettings& settings) {
  // Counting the draws themselves keeps the odds true to the draw for any table: rows with no or negative
  // weight, totals under or over a hundred, the same multiplier on two rows.
  std::map<int, int> draws;
  for (int draw = 0; draw < JackpotDrawRange; ++draw)
    ++draws[settings.GetJackpotMultiplier(draw)];
  // In the table's order (smallest prize first in the shipped tuning); an empty table pays x1 on every draw.
  std::vector<int> order;
  for (const JackpotGain& row : settings.jackpotMultipliers)
    order.push_back(row.multiplier);
  for (const auto& entry : draws)
    order.push_back(entry.first);
  std::vector<JackpotOdd> odds;
  for (int multiplier : order) {
    auto it = draws.find(multiplier);
    if (it == draws.end()) continue; // not reached, or already listed
    odds.push_back({multiplier, it->second});
    draws.erase(it);
  }
  return odds;
}

std::string JackpotOddsLine(const std::vector<JackpotOdd>& odds, const std::string& entryFormat,
                            const std::string& separator) {
  std::string line;
  for (std::size_t i = 0; i < odds.size(); ++i) {
    if (i) line += separator;
    line += FillEntry(entryFormat, odds[i].multiplier, odds[i].percent);
  }
  return line;
}

int DrawJackpotGain(GameDatas& datas, const GameSettings& settings, Engine::Random& random) {
  if (datas.isFirstJackpot()) {
    datas.SetIsFirstJackpot(false);
    return FirstJackpotMultiplier;
  }
  return settings.GetJackpotMultiplier(random.Range(0, JackpotDrawRange));
}

} // namespace Quillo::Scene::MainScene::UI
