/*
 * Turns a text of timed lines into a list of actions and then plays that list into the
 * application's input queue. ParseInputScript does the first half and gives back either a list
 * sorted by time or an empty one with an error. InputScriptPlayer does the second: PollEvents
 * compares the game clock with the next action and hands due ones to Perform. A tap or drag
 * outlives the call that starts it, so m_down and m_dragging hold back later actions until the
 * finger has lifted.
 */
#include "app/InputScript.h"

#include "app/ShellHooks.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/runtime/Application.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace Quillo {
namespace {

// strtod stops at the first character it can't use, so the end pointer must reach the end of the
// word: "1.5x" fails. errno is cleared first because strtod sets it on a range error but never
// resets it. "inf" and "nan" do parse, hence the isfinite test. On failure `out` keeps its old
// value.
bool ReadNumber(const std::string& word, double& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(word.c_str(), &end);
  if (end != word.c_str() + word.size() || errno == ERANGE || !std::isfinite(v)) return false;
  out = v;
  return true;
}

const char* const KeyNames[] = {"escape", "space", "enter", "tab", "left", "right", "up", "down"};

} // namespace

ScriptParseResult ParseInputScript(const std::string& text) {
  ScriptParseResult result;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  // Captures by reference, so it reports the line being read at that moment. Dropping the actions
  // gathered so far means a caller never receives half a script.
  auto fail = [&](const std::string& message) {
    result.errorLine = number;
    result.error = message;
    result.actions.clear();
    return result;
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;)
      w.push_back(s);
    // The test looks at the first word, so an indented "#" line is skipped too. A "#" after an
    // action is not a comment: "5 pause # wait" fails for having too many words.
    if (w.empty() || w[0][0] == '#') continue;
    ScriptAction a;
    a.line = number;
    if (!ReadNumber(w[0], a.seconds) || a.seconds < 0 || a.seconds > 1e7)
      return fail("'" + w[0] + "' is not a time in seconds");
    if (w.size() < 2) return fail("an action is missing after the time");
    const std::string& verb = w[1];
    // Wants exactly `count` numbers after the verb. A drag has 5, so its line must be 7 words
    // long.
    auto numbers = [&](std::size_t count, double* out) {
      if (w.size() != 2 + count) return false;
      for (std::size_t i = 0; i < count; ++i)
        if (!ReadNumber(w[2 + i], out[i])) return false;
      return true;
    };
    if (verb == "tap") {
      double xy[2];
      // The word count decides: "1 tap 200 300" is a point, while "1 tap 200" looks for a control
      // named 200. A name is therefore a single word.
      if (w.size() == 4 && numbers(2, xy)) {
        a.kind = ScriptAction::Kind::TapAt;
        a.from = {static_cast<float>(xy[0]), static_cast<float>(xy[1])};
      } else if (w.size() == 3) {
        a.kind = ScriptAction::Kind::TapName;
        a.text = w[2];
      } else {
        return fail("tap wants <x> <y> or an object name");
      }
    } else if (verb == "drag") {
      double v[5];
      if (!numbers(5, v) || v[4] < 0) return fail("drag wants <x1> <y1> <x2> <y2> <duration>");
      a.kind = ScriptAction::Kind::Drag;
      a.from = {static_cast<float>(v[0]), static_cast<float>(v[1])};
      a.to = {static_cast<float>(v[2]), static_cast<float>(v[3])};
      a.duration = v[4];
    } else if (verb == "key") {
      if (w.size() != 3 || std::find(std::begin(KeyNames), std::end(KeyNames), w[2]) == std::end(KeyNames))
        return fail("key wants one of escape, space, enter, tab, left, right, up, down");
      a.kind = ScriptAction::Kind::Key;
      a.text = w[2];
    } else if (verb == "pause" || verb == "resume") {
      if (w.size() != 2) return fail(verb + " takes nothing more");
      a.kind = verb == "pause" ? ScriptAction::Kind::Pause : ScriptAction::Kind::Resume;
    } else if (verb == "utc") {
      double step = 0;
      // The number is read as a double, so "+1e3" means 1000, while "+1.5" fails the floor test
      // and "+-5" the sign test. The upper limit keeps the value well inside long long for the
      // cast.
      if (w.size() != 3 || w[2].size() < 2 || w[2][0] != '+' || !ReadNumber(w[2].substr(1), step) || step < 0 ||
          step > 1e10 || step != std::floor(step))
        return fail("utc wants +N, whole seconds");
      a.kind = ScriptAction::Kind::Utc;
      a.utcStep = static_cast<long long>(step);
    } else if (verb == "dump") {
      if (w.size() != 3) return fail("dump wants one file name");
      a.kind = ScriptAction::Kind::Dump;
      a.text = w[2];
    } else {
      return fail("unknown action '" + verb + "'");
    }
    result.actions.push_back(std::move(a));
  }
  // Lines may be written in any order, but PollEvents stops at the first action that isn't due, so
  // the list has to be sorted.
  std::stable_sort(result.actions.begin(), result.actions.end(),
                   [](const ScriptAction& x, const ScriptAction& y) { return x.seconds < y.seconds; });
  return result;
}

InputScriptPlayer::InputScriptPlayer(Engine::Application& app, std::vector<ScriptAction> actions)
    : m_app(app), m_actions(std::move(actions)) {}

void InputScriptPlayer::Press(Engine::Vec2 at) {
  m_app.input().QueuePointer({Engine::PointerEvent::Kind::Down, 0, at});
  m_down = true;
  m_downAt = at;
}

void InputScriptPlayer::PollEvents() {
  using Kind = Engine::PointerEvent::Kind;
  const double now = m_app.time().time();
  if (m_down) { // a tap lifts one frame after it pressed
    m_app.input().QueuePointer({Kind::Up, 0, m_downAt});
    m_down = false;
    // Returning here keeps this lift and the next press out of the same frame.
    return;
  }
  if (m_dragging) {
    // A drag of 2 s begun at 10.0 is at t = 0.25 when the clock reads 10.5. A zero duration skips
    // the division and ends the drag on the first call after the press.
    const double t = m_drag.duration > 0 ? std::clamp((now - m_dragStart) / m_drag.duration, 0.0, 1.0) : 1.0;
    const Engine::Vec2 at = m_drag.from + (m_drag.to - m_drag.from) * static_cast<float>(t);
    m_app.input().QueuePointer({Kind::Move, 0, at});
    if (t >= 1.0) {
      m_app.input().QueuePointer({Kind::Up, 0, m_drag.to});
      m_dragging = false;
    }
    return;
  }
  // After a long frame several actions may be due. With a key and a tap at 1.0, another key at 1.2
  // and the clock at 1.5, this call plays the first two, the next lifts the finger and the third
  // plays the last key.
  while (m_next < m_actions.size() && m_actions[m_next].seconds <= now) {
    const ScriptAction& a = m_actions[m_next++];
    Perform(a);
    // A finger stays down for at least a frame: the rest waits for the next one.
    if (m_down || m_dragging) break;
  }
}

void InputScriptPlayer::Perform(const ScriptAction& a) {
  Engine::Input& input = m_app.input();
  switch (a.kind) {
  case ScriptAction::Kind::TapAt:
    Press(a.from);
    break;
  case ScriptAction::Kind::TapName: {
    // The hook may be unset; the tap then counts as not visible.
    auto& find = ShellHooks::Current().findVisibleControl;
    const std::optional<Engine::Vec2> at = find ? find(m_app, a.text) : std::nullopt;
    if (!at) {
      ++m_notVisible;
      Engine::Log::Info("input", "line {}: tap {}: not visible", a.line, a.text);
      break;
    }
    Press(*at);
    break;
  }
  case ScriptAction::Kind::Drag:
    input.QueuePointer({Engine::PointerEvent::Kind::Down, 0, a.from});
    m_drag = a;
    // Timed from the actual press and not from a.seconds, so a drag that starts late still lasts
    // its full duration.
    m_dragStart = m_app.time().time();
    m_dragging = true;
    break;
  case ScriptAction::Kind::Key:
    // The hook goes first, and a true result uses up the key.
    if (ShellHooks::Current().keyPressed && ShellHooks::Current().keyPressed(m_app, a.text)) break;
    if (a.text == "escape")
      input.QueueBack();
    else if (a.text == "space" || a.text == "enter")
      input.QueuePrimary();
    else
      Engine::Log::Info("input", "line {}: key {}: nothing to move the focus between", a.line, a.text);
    break;
  case ScriptAction::Kind::Pause:
    input.QueueFocus(false);
    break;
  case ScriptAction::Kind::Resume:
    input.QueueFocus(true);
    break;
  case ScriptAction::Kind::Utc:
    Engine::Clock::Fake(Engine::Clock::UtcNow() + a.utcStep);
    Engine::Log::Info("input", "line {}: UTC clock now {}", a.line, Engine::Clock::UtcNow());
    break;
  case ScriptAction::Kind::Dump:
    ShellHooks::WriteUIDump(m_app, a.text);
    break;
  }
}

} // namespace Quillo
