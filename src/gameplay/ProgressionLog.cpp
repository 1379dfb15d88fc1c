/*
 * Reports game progress as one-line JSON, sent to the log and to the listeners of onLine.
 * Progression events go to the analytics facade first; level events take only the JSON route.
 */
#include "gameplay/ProgressionLog.h"

#include "engine/core/Log.h"
#include "sdk/OVAnalytics.h"

#include <nlohmann/json.hpp>

namespace Quillo::ProgressionLog {
namespace {

const char* Name(Status status) {
  switch (status) {
  case Status::Start:
    return "Start";
  case Status::Complete:
    return "Complete";
  case Status::Fail:
    return "Fail";
  }
  return "Undefined";
}

void Write(const nlohmann::json& line) {
  const std::string text = line.dump();
  Engine::Log::Info("analytics", "{}", text);
  onLine().Raise(text);
}

} // namespace

Engine::Event<const std::string&>& onLine() {
  // Built on the first call, so a listener may subscribe before anything has been written.
  static Engine::Event<const std::string&> event;
  return event;
}

void NewProgressionEvent(Status status, const std::string& level, std::int32_t score) {
  // A status that is neither Start nor Complete reaches the facade as Fail, whereas Name would
  // write it as "Undefined".
  const Orvane::OVProgressionStatus ov = status == Status::Start      ? Orvane::OVProgressionStatus::Start
                                         : status == Status::Complete ? Orvane::OVProgressionStatus::Complete
                                                                      : Orvane::OVProgressionStatus::Fail;
  Orvane::OVAnalytics::NewProgressionEvent(ov, level, score);
  Write({{"event", "progression"}, {"status", Name(status)}, {"progression01", level}, {"score", score}});
}

void LevelEvent(int num) { Write({{"event", "Level"}, {"num", num}}); }

} // namespace Quillo::ProgressionLog
