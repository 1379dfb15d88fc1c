#pragma once
// Collects what the game logs while a test runs, so a test can tell a file that was read cleanly from one
// that fell back to defaults.
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace GameDataTest {

class LogCapture final {
public:
  struct Line {
    spdlog::level::level_enum level;
    std::string text;
  };

  LogCapture() : m_sink(std::make_shared<Sink>()) { Engine::Log::Logger().sinks().push_back(m_sink); }
  ~LogCapture() {
    auto& sinks = Engine::Log::Logger().sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), m_sink), sinks.end());
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Lines at warning level or above.
  std::vector<std::string> Problems() const {
    std::vector<std::string> out;
    for (const Line& l : m_sink->lines) {
      if (l.level >= spdlog::level::warn) out.push_back(l.text);
    }
    return out;
  }
  bool ProblemMentions(const std::string& part) const {
    for (const std::string& p : Problems()) {
      if (p.find(part) != std::string::npos) return true;
    }
    return false;
  }
  bool Contains(const std::string& text) const {
    return std::any_of(m_sink->lines.begin(), m_sink->lines.end(),
                       [&](const Line& l) { return l.text.find(text) != std::string::npos; });
  }
  void Clear() { m_sink->lines.clear(); }

private:
  struct Sink final : spdlog::sinks::base_sink<std::mutex> {
    std::vector<Line> lines;

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
      lines.push_back({msg.level, std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}
  };
  std::shared_ptr<Sink> m_sink;
};

} // namespace GameDataTest
