/*
 * Keeps replays as JSON files in one folder: a numbered file for each saved game and one "best"
 * file per world, which Best reads back. Save makes the folder, picks the number, writes the files
 * and, unless all are kept, has Prune delete the oldest. m_failed makes sure a folder that can't
 * be written is logged once, while later saves still try.
 */
#include "app/ReplayStore.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace Quillo {
namespace {

// "game-000123.json" -> 123; -1 for any other name.
int GameNumber(const std::string& name) {
  // 5 characters of "game-", 6 digits and 5 of ".json" make 16. With the length fixed, the number
  // is at most 999999 and fits an int.
  if (name.size() != 16 || name.rfind("game-", 0) != 0 || name.substr(11) != ".json") return -1;
  int n = 0;
  for (char c : name.substr(5, 6)) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::string GameName(long long n) {
  char buf[32];
  // The remainder holds the name to six digits, as GameNumber expects: game 1000001 becomes
  // game-000001.json.
  std::snprintf(buf, sizeof buf, "game-%06lld.json", n % 1'000'000);
  return buf;
}

// World names come from the catalogue, but a file name takes only plain characters.
std::string Safe(const std::string& world) {
  std::string out;
  for (char c : world)
    out += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '_';
  return out.empty() ? "world" : out;
}

} // namespace

ReplayStore::ReplayStore(std::string folder, bool keepAll) : m_folder(std::move(folder)), m_keepAll(keepAll) {}

std::string ReplayStore::BestFile(const std::string& world) const {
  return (std::filesystem::path(m_folder) / ("best-" + Safe(world) + ".json")).string();
}

// One past the highest number found, so gaps aren't refilled: files 3 and 7 give 8. Other names
// count as -1 and an unreadable folder yields no entries, so both lead to 1.
int ReplayStore::NextNumber() const {
  int last = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(m_folder, ec))
    last = std::max(last, GameNumber(entry.path().filename().string()));
  return last + 1;
}

bool ReplayStore::Write(const std::string& path, const std::string& text) {
  std::string error;
  if (Engine::Files::WriteAtomically(path, text, &error)) return true;
  if (!m_failed) {
    Engine::Log::Warn("replay", "replays cannot be written to {} ({}); playing on without them", m_folder, error);
    m_failed = true;
  }
  return false;
}

std::string ReplayStore::Save(const Replay& replay) {
  if (!Engine::Files::EnsureDirectory(m_folder)) {
    if (!m_failed) {
      Engine::Log::Warn("replay", "the replays folder {} cannot be made; playing on without replays", m_folder);
      m_failed = true;
    }
    return {};
  }
  // The flight is only kept with a world's best, for the ghost.
  Replay plain = replay;
  plain.ghost.clear();
  // A negative m_next means the folder hasn't been scanned yet; later saves just count on.
  if (m_next < 0) m_next = m_keepAll ? 1 : NextNumber();
  const long long number = m_keepAll ? replay.game : m_next++;
  const std::string path = (std::filesystem::path(m_folder) / GameName(number)).string();
  if (!Write(path, plain.ToJson())) return {};
  // Compared with the best the player had when the game began; a tie leaves the old file in place.
  if (replay.result.distance > replay.best && !replay.ghost.empty()) Write(BestFile(replay.world), replay.ToJson());
  if (!m_keepAll) Prune();
  return path;
}

void ReplayStore::Prune() {
  std::vector<std::pair<int, std::filesystem::path>> games;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(m_folder, ec)) {
    const int n = GameNumber(entry.path().filename().string());
    // The "best" files give -1 here and so are never pruned.
    if (n >= 0) games.emplace_back(n, entry.path());
  }
  if (static_cast<int>(games.size()) <= KeptGames) return;
  std::sort(games.begin(), games.end());
  // Adding on the left avoids an unsigned subtraction. With KeptGames + 2 files, i takes 0 and 1,
  // and the two lowest numbers go.
  for (std::size_t i = 0; i + KeptGames < games.size(); ++i)
    std::filesystem::remove(games[i].second, ec);
}

std::optional<Replay> ReplayStore::Best(const std::string& world) const {
  const std::string path = BestFile(world);
  // Having no best game yet is normal and isn't logged, unlike a file that fails to parse.
  if (!Engine::Files::Exists(path)) return std::nullopt;
  Replay::Parsed parsed = Replay::ReadFile(path);
  if (!parsed.replay) {
    Engine::Log::Warn("replay", "the best game {} is not used: {}", path, parsed.error);
    return std::nullopt;
  }
  return parsed.replay;
}

} // namespace Quillo
