// The analytics lines of a drive read exactly as the JSON library writes the same object, whatever the level's
// text, and a line written while another is being delivered does not disturb it.
#include "gameplay/ProgressionLog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

using Quillo::ProgressionLog::Status;

std::vector<std::string> Lines(const std::function<void()>& write) {
  std::vector<std::string> lines;
  const auto handle = Quillo::ProgressionLog::onLine().Subscribe([&](const std::string& l) { lines.push_back(l); });
  write();
  Quillo::ProgressionLog::onLine().Unsubscribe(handle);
  return lines;
}

TEST(ProgressionLogTest, LinesReadAsTheJsonLibraryWritesThem) {
  struct Case {
    Status status;
    const char* statusName;
    std::string level;
    std::int32_t score;
  };
  const std::vector<Case> cases = {
      {Status::Start, "Start", "1", -1},
      {Status::Complete, "Complete", "2147483647", INT32_MAX},
      {Status::Fail, "Fail", "", INT32_MIN},
      {Status::Complete, "Complete", "World 3 <green>", 1234},
      {Status::Start, "Start", "quote \" and \\ slash", 0},
      {Status::Start, "Start", "tab\tnew\nline", 7},
      {Status::Complete, "Complete", "世界", 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const auto lines = Lines([&] { Quillo::ProgressionLog::NewProgressionEvent(c.status, c.level, c.score); });
    ASSERT_EQ(lines.size(), 1u);
    const nlohmann::json expected{
        {"event", "progression"}, {"status", c.statusName}, {"progression01", c.level}, {"score", c.score}};
    EXPECT_EQ(lines[0], expected.dump());
  }
  for (int num : {0, 1, -1, 99999, INT_MAX, INT_MIN}) {
    const auto lines = Lines([&] { Quillo::ProgressionLog::LevelEvent(num); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (nlohmann::json{{"event", "Level"}, {"num", num}}.dump()));
  }
}

TEST(ProgressionLogTest, ALineWrittenWhileOneIsDeliveredLeavesItWhole) {
  std::vector<std::string> seen;
  bool nested = false;
  const auto first = Quillo::ProgressionLog::onLine().Subscribe([&](const std::string& l) {
    if (!nested) {
      nested = true;
      Quillo::ProgressionLog::LevelEvent(2);
    }
    seen.push_back(l);
  });
  const auto second = Quillo::ProgressionLog::onLine().Subscribe([&](const std::string& l) { seen.push_back(l); });
  Quillo::ProgressionLog::LevelEvent(1);
  Quillo::ProgressionLog::onLine().Unsubscribe(first);
  Quillo::ProgressionLog::onLine().Unsubscribe(second);
  const std::string one = R"({"event":"Level","num":1})", two = R"({"event":"Level","num":2})";
  EXPECT_EQ(seen, (std::vector<std::string>{two, two, one, one}));
}

} // namespace
