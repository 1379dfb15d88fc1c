#pragma once
// Collects what the game logs while it lives, so tests can look for the lines a behaviour must (or must not)
// write.
#include <memory>
#include <string>
#include <vector>

namespace QuilloTest {

class LogCapture final {
public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    std::string level; // "info", "warning", "error", "critical", ...
    std::string text;
  };
  std::vector<Line> lines() const;
  // Lines containing `part` (at `level` when given).
  int Count(const std::string& part, const std::string& level = {}) const;
  bool Contains(const std::string& part, const std::string& level = {}) const { return Count(part, level) > 0; }
  std::string All() const; // every line, for failure messages
  void Clear();

private:
  struct Sink;
  std::shared_ptr<Sink> m_sink;
};

} // namespace QuilloTest
