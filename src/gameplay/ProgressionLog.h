#pragma once
// Where the drive reports its analytics: a progression event when a shot starts and when a game completes (to
// the publisher's analytics facade, which records it once the SDK has started), and the "Level" event of the
// first-party analytics. Each is also written as one JSON line to the log under the tag "analytics", so a
// headless run that never starts the SDK still shows what a game reported.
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
