// The distance goals of GameManager: the configured list, unless the remote setting "CharacterUnlockDistance"
// carries a usable list of its own.
#include "gameplay/GameManager.h"

#include "data/GameConfig.h"
#include "engine/core/Log.h"
#include "gameplay/GameContext.h"

#include <charconv>
#include <cstdint>

namespace Quillo {
namespace {

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  // An all-blank string must leave here, because substr would throw if given npos as its start.
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

} // namespace

// The list is taken whole or not at all: "10, +20" gives {10, 20}, while "10,,20" or a trailing
// comma leaves an empty piece and yields nullopt.
std::optional<std::vector<float>> GameManager::ParseUnlockDistances(const std::string& text) {
  std::vector<float> out;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = text.find(',', from);
    const std::string piece = Trim(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    const char* first = piece.data();
    const char* last = piece.data() + piece.size();
    // from_chars accepts a minus sign but no plus, so the plus is stepped over first.
    if (first != last && *first == '+') ++first; // a leading plus is still a decimal integer
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Checking end rejects leftovers such as "12.5", where parsing stops at the dot; error catches
    // values beyond 32 bits.
    if (piece.empty() || error != std::errc() || end != last) return std::nullopt;
    out.push_back(static_cast<float>(value));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return out;
}

// goals refers into the shared config, so a replacement also changes the goal count that
// WorldProgress reads.
void GameManager::ApplyRemoteGoals() {
  if (!m_context || !m_context->config) return;
  auto& goals = m_context->config->game.characterUnlockDistance;
  const std::optional<std::string> remote =
      m_context->remoteString ? m_context->remoteString("CharacterUnlockDistance") : std::nullopt;
  // A blank setting counts as unset, not as a malformed list.
  if (!remote || Trim(*remote).empty()) {
    Engine::Log::Info("gameplay", "no remote CharacterUnlockDistance; keeping the {} configured goals", goals.size());
    return;
  }
  if (auto parsed = ParseUnlockDistances(*remote)) {
    goals = std::move(*parsed);
    return;
  }
  Engine::Log::Warn("gameplay",
                    "remote CharacterUnlockDistance '{}' is not a list of integers; keeping the configured goals",
                    *remote);
}

} // namespace Quillo
