/*
 * Hooks a sink of its own into the game's logger for as long as the object lives and stores each
 * message reaching it as a level and a text. Count and All work on the copy that lines() returns,
 * so they search without holding the lock.
 */
#include "support/LogCapture.h"

#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>

#include <algorithm>
#include <mutex>

namespace QuilloTest {

struct LogCapture::Sink final : spdlog::sinks::base_sink<std::mutex> {
  std::vector<Line> captured;
  // Readers take this lock and not the base sink's, so sink_it_ must take it as well.
  mutable std::mutex read;

protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    std::lock_guard lock(read);
    auto level = spdlog::level::to_string_view(msg.level);
    // The message only views its text, so both parts are copied into strings.
    captured.push_back({std::string(level.data(), level.size()), std::string(msg.payload.data(), msg.payload.size())});
  }
  void flush_() override {}
};

LogCapture::LogCapture() : m_sink(std::make_shared<Sink>()) { Engine::Log::Logger().sinks().push_back(m_sink); }

LogCapture::~LogCapture() {
  auto& sinks = Engine::Log::Logger().sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), m_sink), sinks.end());
}

std::vector<LogCapture::Line> LogCapture::lines() const {
  std::lock_guard lock(m_sink->read);
  return m_sink->captured;
}

// Counts lines, not occurrences: a line holding `part` twice adds one.
int LogCapture::Count(const std::string& part, const std::string& level) const {
  int n = 0;
  for (const Line& l : lines())
    if ((level.empty() || l.level == level) && l.text.find(part) != std::string::npos) ++n;
  return n;
}

std::string LogCapture::All() const {
  std::string out;
  for (const Line& l : lines())
    out += l.level + ": " + l.text + "\n";
  return out;
}

void LogCapture::Clear() {
  std::lock_guard lock(m_sink->read);
  m_sink->captured.clear();
}

} // namespace QuilloTest
