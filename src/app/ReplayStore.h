#pragma once
// The replays folder: every game goes in as "game-NNNNNN.json" (numbered on), a world's best game also as
// "best-WORLD.json" with its flight for the ghost. A kept folder (the player's, in the data folder) holds the
// last 20 games and the best of each world; older games are removed. A soak run's folder (--record-dir) keeps
// every game. Writes are atomic; a folder that cannot be written (full, read-only) never stops play: the
// failure is logged once and the game goes on.
#include "gameplay/Replay.h"

#include <optional>
#include <string>

namespace Quillo {

class ReplayStore {
public:
  static constexpr int KeptGames = 20;

  // `keepAll`: never remove a game (a soak run's folder).
  ReplayStore(std::string folder, bool keepAll);

  const std::string& folder() const { return m_folder; }
  // Writes the game (and the world's best when it beat the best the game started with). Returns the game's
  // file, or an empty string when it could not be written.
  std::string Save(const Replay& replay);
  // The best game kept for a world, if there is a readable one.
  std::optional<Replay> Best(const std::string& world) const;
  std::string BestFile(const std::string& world) const;
  bool failed() const { return m_failed; }

private:
  void Prune();
  int NextNumber() const;
  bool Write(const std::string& path, const std::string& text);

  std::string m_folder;
  bool m_keepAll = false;
  bool m_failed = false; // logged once
  int m_next = -1;
};

} // namespace Quillo
