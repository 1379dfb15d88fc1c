#pragma once
// Where the drive reports its analytics: a progression event when a shot starts and when a game completes,
// and the "Level" event of the first-party analytics. Each is written as one JSON line to the log under the
// tag "analytics", which is what the publisher's analytics facade records too; the game calls only these
// functions, so moving them onto the facade changes nothing else.
#include "engine/core/Event.h"

#include <cstdint>
#include <string>

namespace Quillo::ProgressionLog {

enum class Status { Start, Complete, Fail };

void NewProgressionEvent(Status status, const std::string& level, std::int32_t score);
// First-party analytics: event "Level" with the integer parameter "num".
void LevelEvent(int num);

// Every line as it is written (tests listen here).
Engine::Event<const std::string&>& onLine();

} // namespace Quillo::ProgressionLog
