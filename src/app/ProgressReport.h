#pragma once
// The player's progress as kept in the save file, as one line of JSON: what a page or a support check reads
// without touching the game ({"saved":true,"lifetimeShots":12,"sessionCount":3,"bestScore":340}).
#include <string>

namespace Quillo {

std::string ProgressReport(const std::string& saveFilePath);

} // namespace Quillo
