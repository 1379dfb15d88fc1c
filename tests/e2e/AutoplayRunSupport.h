#pragma once
// The command line's autoplay run in the test's process, and the ledger every line of a run through the screens
// must keep: each world's wallet and levels, the coins each game pays by its landing and hole score, the daily
// gift, and the prices of the levels bought.
#include "app/Autoplay.h"
#include "app/LaunchOptions.h"
#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/HeadlessDriver.h"
#include "screens/main/MainPanel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace AutoplayRunSupport {

// One run as the command line starts it, with the data folder set to `folder`; its lines on stdout.
inline std::string RunFromTheCommandLine(const std::string& folder, std::uint64_t seed, int games, int& code) {
  const std::string previousFolder = Engine::DataFolder::Path();
  Engine::DataFolder::Init(folder);
  std::string out;
  {
    Engine::Preferences prefs(Engine::DataFolder::File("prefs.json")); // as the game opens and shares them
    Engine::Preferences::SetShared(&prefs);
    Engine::Testing::HeadlessDriver driver;
    driver.app().random().Seed(seed);
    Quillo::LaunchOptions options;
    options.headless = true;
    options.autoplay = games;
    options.world = "meadow";
    testing::internal::CaptureStdout();
    code = Quillo::RunAutoplay(driver.app(), options, prefs);
    out = testing::internal::GetCapturedStdout();
    prefs.Save();
    Engine::Preferences::SetShared(nullptr);
  }
  Engine::DataFolder::Init(previousFolder);
  return out;
}

inline std::vector<nlohmann::json> Lines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    lines.push_back(nlohmann::json::parse(out.substr(start, end - start)));
    start = end == std::string::npos ? out.size() : end + 1;
  }
  return lines;
}

inline bool Visited(const nlohmann::json& line, const std::string& visit) {
  const auto& v = line.at("visited");
  return std::find(v.begin(), v.end(), visit) != v.end();
}

// What a line's game pays by the rule of the end of a game: the multiplier of its hole score in the state it
// ended in, times its own distance and the economy's factors.
inline int CoinsFor(const nlohmann::json& line, const Quillo::GameConfig& config, int worldMultiplier) {
  const std::string score = line["holeScore"], state = line["state"];
  const auto& m = config.game.holescoreMultipliers;
  int multiplier = 0;
  if (state == "Green")
    multiplier = score == "Birdie" ? m[0] : score == "None" ? 1 : 0;
  else if (state == "Fairway")
    multiplier = score == "Eagle" ? m[1] : score == "Albatros" ? m[2] : 1;
  const float c = static_cast<float>(multiplier * line["distance"].get<int>()) * config.game.baseCoinMultiplier *
                  config.game.moneyMultiplier * static_cast<float>(worldMultiplier);
  return c > 0 ? static_cast<int>(c) : 0;
}

// Each world's own wallet and levels, followed line by line.
class Ledger {
public:
  Ledger() : m_config(Quillo::GameConfig::Load()) {
    const Quillo::GameAssets assets = Quillo::GameAssets::Load();
    Engine::Preferences prefs;
    Quillo::GameDatas fresh(std::string(), prefs);
    for (std::size_t id = 0; id < assets.planets.size(); ++id) {
      std::string name = assets.planets[id].Prefab(m_config.game.planetDifficulty);
      if (name.rfind("planets/", 0) == 0) name = name.substr(8);
      fresh.UnlockWorld(static_cast<int>(id));
      m_multipliers[name] = fresh.GetWorldMultiplier(static_cast<int>(id));
    }
  }

  // Checks one line against the books and enters it.
  void Enter(const nlohmann::json& line) {
    SCOPED_TRACE(line.dump());
    const std::string world = line["world"];
    ASSERT_TRUE(m_multipliers.count(world)) << "a world of the catalogue";
    std::uint64_t& wallet = m_wallets[world];
    int* levels = m_levels[world].data();
    EXPECT_GE(line["distance"].get<int>(), 0);
    EXPECT_EQ(line["lastEarnedCoins"].get<int>(), CoinsFor(line, m_config, m_multipliers[world]));
    for (int type = 0; type < Quillo::Autoplay::UpgradeCount; ++type)
      EXPECT_EQ(line["levels"][Quillo::Autoplay::UpgradeName(type)].get<int>(), levels[type])
          << "the world's own levels, as it left them";
    const int jackpot = line["jackpot"].get<int>();
    const std::uint64_t factor = jackpot > 0                   ? static_cast<std::uint64_t>(jackpot)
                                 : line["tripled"].get<bool>() ? 3
                                                               : 1;
    EXPECT_EQ(line["collected"].get<std::uint64_t>(), line["lastEarnedCoins"].get<std::uint64_t>() * factor);
    // The daily gift is paid into the wallet of the world the player is on when it opens.
    if (Visited(line, "dailyGift")) {
      wallet += Quillo::Screens::MainPanel::DailyGiftCoins;
      m_diamonds += Quillo::Screens::MainPanel::DailyGiftDiamonds;
    }
    wallet += line["collected"].get<std::uint64_t>();
    for (const auto& name : line["bought"]) {
      int type = 0;
      while (type < Quillo::Autoplay::UpgradeCount && name != Quillo::Autoplay::UpgradeName(type))
        ++type;
      ASSERT_LT(type, Quillo::Autoplay::UpgradeCount) << name;
      const std::uint64_t price = m_config.game.GetUpgradePrice(levels[type]++);
      ASSERT_GE(wallet, price);
      wallet -= price;
    }
    EXPECT_EQ(line["coins"].get<std::uint64_t>(), wallet) << "the wallet of " << world;
    EXPECT_GE(line["diamonds"].get<int>(), m_diamonds);
    m_diamonds = line["diamonds"].get<int>();
  }

  const Quillo::GameConfig& config() const { return m_config; }

private:
  Quillo::GameConfig m_config;
  std::map<std::string, int> m_multipliers;
  std::map<std::string, std::uint64_t> m_wallets;
  std::map<std::string, std::array<int, Quillo::Autoplay::UpgradeCount>> m_levels;
  int m_diamonds = 0;
};

} // namespace AutoplayRunSupport
