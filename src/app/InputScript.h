#pragma once
// A script of timed actions played into the game on its clock (--input FILE), one a line:
//   <seconds> tap <x> <y>                     a finger down and up at screen pixels (origin top-left)
//   <seconds> tap <objectName>                the same at the centre of that visible control
//   <seconds> drag <x1> <y1> <x2> <y2> <dur>  press, move in a straight line for dur seconds, release
//   <seconds> key <name>                      escape, space, enter, tab, left, right, up, down
//   <seconds> pause | resume                  the game goes to the background / comes back
//   <seconds> utc <+N>                        the UTC clock jumps N seconds on
//   <seconds> dump <FILE>                     writes the UI description at that moment
// Blank lines and lines starting with "#" are ignored. A malformed line is reported with its number and the
// run does not start; a tap on a name that is not visible is logged and the script goes on.
#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Application;
}

namespace Quillo {

struct ScriptAction {
  enum class Kind { TapAt, TapName, Drag, Key, Pause, Resume, Utc, Dump };
  double seconds = 0;
  Kind kind = Kind::TapAt;
  Engine::Vec2 from{0, 0}, to{0, 0};
  double duration = 0;
  long long utcStep = 0;
  std::string text; // the object name, key name or dump file
  int line = 0;
};

struct ScriptParseResult {
  std::vector<ScriptAction> actions; // in time order (lines with the same time keep their order)
  int errorLine = 0;                 // 0: no error
  std::string error;
};

ScriptParseResult ParseInputScript(const std::string& text);

class InputScriptPlayer final : public Engine::EngineSystem {
public:
  InputScriptPlayer(Engine::Application& app, std::vector<ScriptAction> actions);

  const char* name() const override { return "input-script"; }
  void PollEvents() override;

  bool finished() const { return m_next >= m_actions.size() && !m_dragging && !m_down; }
  int notVisibleTaps() const { return m_notVisible; }

private:
  void Perform(const ScriptAction& action);
  void Press(Engine::Vec2 at);

  Engine::Application& m_app;
  std::vector<ScriptAction> m_actions;
  std::size_t m_next = 0;
  bool m_down = false; // a tap's finger lifts next frame
  Engine::Vec2 m_downAt{0, 0};
  bool m_dragging = false;
  ScriptAction m_drag;
  double m_dragStart = 0;
  int m_notVisible = 0;
};

} // namespace Quillo
