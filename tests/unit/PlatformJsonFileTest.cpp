// The one reader of outside JSON: sizes checked before reading, nesting refused past the limit before anything
// is built, and objects and lists cut to their first entries.
#include "engine/platform/JsonFile.h"

#include "unit/PlatformTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

using Engine::JsonFile::Limits;

// Lists inside lists, all closed: depth 3 gives [[[]]]. The text is valid JSON of 2 * depth bytes,
// so a refusal comes from a limit and not from the syntax.
std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }
// Each level costs six bytes and the innermost value one, so 8 levels take 49 bytes and 9 take 55.
// Both fit in the 64 bytes allowed below, which leaves the depth to decide.
std::string NestedObjects(std::size_t depth) {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i)
    text += "{\"a\":";
  return text + "1" + std::string(depth, '}');
}

TEST(PlatformJsonFile, TextOverALimitIsRefusedAndTextWithinIsRead) {
  Limits small;
  small.maxBytes = 64;
  small.maxDepth = 8;
  // The hundred thousand brackets break both limits, with 200,000 bytes against 64. The error
  // expected for them is the one about size, so size has to be checked before depth.
  const struct {
    const char* name;
    std::string text;
    bool ok;
    const char* error;
  } cases[] = {
      {"flat object", R"({"a":1,"b":[1,2]})", true, ""},
      {"nested to the limit", Nested(8), true, ""},
      {"objects nested to the limit", NestedObjects(8), true, ""},
      {"nested one past the limit", Nested(9), false, "nested deeper"},
      {"objects nested past the limit", NestedObjects(9), false, "nested deeper"},
      {"a hundred thousand brackets", Nested(100'000), false, "bytes, more than"},
      {"not JSON", "{\"a\":", false, "not JSON"},
      {"larger than allowed", std::string(65, ' ') + "1", false, "bytes, more than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json out = "untouched";
    const auto parsed = Engine::JsonFile::Parse(c.text, out, small);
    EXPECT_EQ(parsed.ok, c.ok) << parsed.error;
    // Part of the message is matched, not the whole; an empty entry matches whatever text there
    // is.
    EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    if (!c.ok) {
      // A refused text must leave the caller's value as it was, with no half-built result in it.
      EXPECT_EQ(out, "untouched");
    }
  }
  // Deep nesting within the size limit is refused by depth, without a deep stack anywhere.
  nlohmann::ordered_json out;
  Limits wide;
  // 1 << 20 is 1,048,576 bytes, room enough for the 200,000 of this text, so the default depth
  // limit is what refuses it.
  wide.maxBytes = 1 << 20;
  const auto deep = Engine::JsonFile::Parse(Nested(100'000), out, wide);
  EXPECT_FALSE(deep.ok);
  EXPECT_NE(deep.error.find("nested deeper than 64"), std::string::npos) << deep.error;
}

TEST(PlatformJsonFile, ObjectsAndListsKeepTheirFirstEntries) {
  Limits limits;
  limits.maxEntries = 3;
  // The ordered type keeps keys as they come in the text. "w" is last in its object but sorts
  // before "x", so the dump tells the first three written from the first three by alphabet.
  nlohmann::ordered_json out;
  const auto parsed = Engine::JsonFile::Parse(
      R"({"a":1,"b":{"x":1,"y":2,"z":3,"w":4},"c":[1,2,3,4,5],"d":[{"k":1},{"k":2},{"k":3},{"k":4}],"e":5})", out,
      limits);
  ASSERT_TRUE(parsed.ok) << parsed.error;
  EXPECT_EQ(out.dump(), R"({"a":1,"b":{"x":1,"y":2,"z":3},"c":[1,2,3]})");
  EXPECT_EQ(parsed.dropped, 1u + 2u + 1u + 1u); // "w", 4 and 5 of "c", "d" as a whole (nothing in it counts), "e"
}

TEST(PlatformJsonFile, FilesThatAreNotRegularOrTooLargeAreUnusableWithoutBlocking) {
  PlatformTest::TempFolder folder;
  // Opening a pipe for reading normally waits for a writer. None comes here, so a reader that
  // opened it plainly would hang the test.
  ASSERT_EQ(::mkfifo(folder.File("pipe.json").c_str(), 0644), 0);
  ::mkdir(folder.File("folder.json").c_str(), 0755);
  // Two brackets and 2000 spaces make the 2002 bytes quoted in the error. The stream is a
  // temporary, closed at the end of the statement, so the content is in the file before it is
  // read.
  std::ofstream(folder.File("big.json")) << "[" << std::string(2000, ' ') << "]";
  std::ofstream(folder.File("good.json")) << R"({"k":"v"})";
  Limits limits;
  limits.maxBytes = 1000;
  const struct {
    const char* file;
    Engine::JsonFile::Read::Status status;
    const char* error;
  } cases[] = {
      {"missing.json", Engine::JsonFile::Read::Status::Missing, ""},
      {"pipe.json", Engine::JsonFile::Read::Status::Unusable, "not a regular file"},
      {"folder.json", Engine::JsonFile::Read::Status::Unusable, "not a regular file"},
      {"big.json", Engine::JsonFile::Read::Status::Unusable, "2002 bytes, more than the 1000"},
      {"good.json", Engine::JsonFile::Read::Status::Ok, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    nlohmann::json out;
    const auto read = Engine::JsonFile::ReadFile(folder.File(c.file), out, limits);
    EXPECT_EQ(read.status, c.status);
    EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
  }
}

} // namespace
