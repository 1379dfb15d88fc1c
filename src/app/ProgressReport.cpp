#include "app/ProgressReport.h"

#include "data/save/SaveFileFormat.h"
#include "engine/platform/Files.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Quillo {

std::string ProgressReport(const std::string& saveFilePath) {
  nlohmann::json out;
  out["saved"] = false;
  // Read only: a file that cannot be read is the loader's business (it keeps it aside), not this report's.
  if (auto bytes = Engine::Files::ReadAll(saveFilePath)) {
    GameDatas::SavedDatas record;
    std::string error;
    if (Save::Deserialize(*bytes, record, error)) {
      out["saved"] = true;
      out["lifetimeShots"] = record.lifetimeShots;
      out["sessionCount"] = record.sessionCount;
      int best = 0;
      if (record.worldDatas)
        for (const auto& world : *record.worldDatas)
          best = std::max(best, world.second.highScore);
      out["bestScore"] = best;
    } else {
      out["error"] = error;
    }
  }
  return out.dump();
}

} // namespace Quillo
