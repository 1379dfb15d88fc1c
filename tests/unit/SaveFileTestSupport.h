#pragma once
// Shared by the save-file and player-data tests: records with something in every member, a log capture, and
// byte surgery on serialised records.
#include "data/GameDatas.h"
#include "engine/core/Log.h"

#include <spdlog/sinks/ringbuffer_sink.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace SaveTest {

using Record = Quillo::GameDatas::SavedDatas;

// A record as a player some way into the game has it: 10 worlds, 50 golfers, 6 kinds of ball, and values at
// the ends of their ranges so that a member written with the wrong width shows.
inline Record TypicalRecord() {
  Record r;
  r.lastApplicationLaunchTime = 1'700'000'000u;
  r.firstApplicationLaunchTime = 1'600'000'000u;
  r.lastApplicationQuitTime = std::numeric_limits<std::uint32_t>::max();
  r.consecutiveDaysLaunches = 12;
  r.lastFreeGiftTime = 1'700'000'100u;
  r.lastDailyGiftTime = 1'700'000'200u;
  r.lastChristmasEventSeenTime = 1'700'000'300u;
  r.firstLaunch = false;
  r.tutorialDone = true;
  r.bestScore = 4321;
  r.selectedCharacterId = 7;
  r.isSelectedCharacterPremium = true;
  r.selectedCharacterType = 2;
  r.coins = std::numeric_limits<int>::min();
  r.diamonds = 250;
  r.strengthLevel = 3;
  r.speedLevel = 4;
  r.bounceLevel = 5;
  r.bonusLevel = 6;
  r.characterLevel = 8;
  r.unlockedCharacters.clear();
  for (int i = 0; i < 50; ++i)
    r.unlockedCharacters.push_back(i * 3 - 20);
  r.unlockedBalls = {0, 2, 3, 4, 5, 1};
  r.unlockedWorlds.clear();
  r.worldDatas.emplace();
  for (int w = 0; w < 10; ++w) {
    r.unlockedWorlds.push_back(9 - w);
    Record::WorldData world;
    world.coins = w == 9 ? std::numeric_limits<std::uint64_t>::max() : 1'000'000'000'000ull * w + 17;
    world.goldMultiplier = 1 + w;
    world.currentGoal = 2 * w;
    world.finishedGoal = w;
    world.highScore = 1000 + w;
    world.strengthLevel = 10 + w;
    world.speedLevel = 20 + w;
    world.bounceLevel = 30 + w;
    (*r.worldDatas)[9 - w] = world;
  }
  r.temporaryBallLaunches = std::map<int, int>{{0, 0}, {1, 3}, {2, -4}, {3, 7001}, {4, 9}, {5, 12}};
  r.selectedWorldId = 3;
  r.selectedBallId = 2;
  r.isFirstJackpot = false;
  r.jackpotProgression = 9;
  r.goldenBallCount = 2;
  r.lifetimeShots = 123456;
  r.dayTime = 3;
  r.GDPRConsent = true;
  r.alreadyUsedAGoldenBall = true;
  r.rateboxShown = -1;
  r.sessionCount = 77;
  r.isInstagramCharacterUnlocked = true;
  r.isInstagramShown = true;
  r.rvCount48sent = true;
  r.rvCount72sent = true;
  r.lifetimeRewardedShown = 4'000'000'000u;
  return r;
}

inline std::string Int32Bytes(std::int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i)
    s[i] = static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
  return s;
}

// Replaces the first occurrence of `from` (which must be there) with `to`.
inline std::string Replace(std::string bytes, std::string_view from, std::string_view to) {
  const auto at = bytes.find(from);
  if (at == std::string::npos) return {}; // the caller's check on the result fails loudly
  return bytes.replace(at, from.size(), to);
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps the log lines written while it lives.
class LogCapture final {
public:
  LogCapture() : m_sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
    m_sink->set_pattern("%l %v");
    Engine::Log::Logger().sinks().push_back(m_sink);
  }
  ~LogCapture() {
    auto& sinks = Engine::Log::Logger().sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), m_sink), sinks.end());
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // A line at `level` ("error", "warning") that contains `text`.
  bool Has(std::string_view level, std::string_view text) const {
    for (const std::string& line : m_sink->last_formatted())
      if (line.rfind(level, 0) == 0 && line.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> Lines() const { return m_sink->last_formatted(); }

private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> m_sink;
};

} // namespace SaveTest
