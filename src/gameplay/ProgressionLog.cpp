#include "gameplay/ProgressionLog.h"

#include "engine/core/Log.h"
#include "sdk/OVAnalytics.h"

#include <charconv>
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

void Write(const std::string& text) {
  Engine::Log::Info("analytics", "{}", text);
  onLine().Raise(text);
}

// A drive's shot and its end each write a line in the middle of play, so the usual lines are put together by
// hand, as the JSON library would write them (keys in order, no spaces), in a string kept from line to line. A
// line written while another is being delivered gets a string of its own.
class Line {
public:
  Line() : m_text(s_busy ? m_own : s_kept) {
    m_outer = !s_busy;
    s_busy = true;
    m_text.clear();
  }
  ~Line() {
    if (m_outer) s_busy = false;
  }
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;

  Line& Raw(const char* s) {
    m_text += s;
    return *this;
  }
  // Only for text that needs no escaping (see Plain).
  Line& Text(const std::string& s) {
    m_text += '"';
    m_text += s;
    m_text += '"';
    return *this;
  }
  Line& Number(long long v) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    m_text.append(digits, end);
    return *this;
  }
  const std::string& text() const { return m_text; }

private:
  std::string m_own;
  std::string& m_text;
  bool m_outer = false;
  static inline bool s_busy = false;
  static inline std::string s_kept;
};

// Printable ASCII without quotes or backslashes: written as it is.
bool Plain(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') return false;
  return true;
}

} // namespace

Engine::Event<const std::string&>& onLine() {
  // Built on the first call, so a listener may subscribe before anything has been written.
  static Engine::Event<const std::string&> event;
  return event;
}

void NewProgressionEvent(Status status, const std::string& level, std::int32_t score) {
  const Orvane::OVProgressionStatus ov = status == Status::Start      ? Orvane::OVProgressionStatus::Start
                                         : status == Status::Complete ? Orvane::OVProgressionStatus::Complete
                                                                      : Orvane::OVProgressionStatus::Fail;
  Orvane::OVAnalytics::NewProgressionEvent(ov, level, score);
  if (!Plain(level)) {
    Write(nlohmann::json{{"event", "progression"}, {"status", Name(status)}, {"progression01", level}, {"score", score}}
              .dump());
    return;
  }
  Line line;
  line.Raw("{\"event\":\"progression\",\"progression01\":").Text(level).Raw(",\"score\":").Number(score);
  line.Raw(",\"status\":\"").Raw(Name(status)).Raw("\"}");
  Write(line.text());
}

void LevelEvent(int num) {
  Line line;
  line.Raw("{\"event\":\"Level\",\"num\":").Number(num).Raw("}");
  Write(line.text());
}

} // namespace Quillo::ProgressionLog
