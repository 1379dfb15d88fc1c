/*
 * Runs the file helpers against real folders on disk and checks both what they return and what
 * they leave behind. Each test works in a temporary folder of its own, so leftovers of one test
 * cannot be seen by another. The interrupted write is produced by lowering the file size limit of
 * the whole process through a scoped guard, which therefore has to end before other code writes at
 * normal sizes.
 */
#include "engine/platform/Files.h"

#include "unit/PlatformTempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace Files = Engine::Files;

namespace {

// Caps the size of any file this process writes, so the next write past the cap fails half-way, as a full
// disk would. Restored when it goes out of scope.
class FileSizeCap final {
public:
  explicit FileSizeCap(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN); // report EFBIG instead of killing the process
    // Only the soft limit is lowered. The hard limit is carried over as it was, because an
    // ordinary process that lowers it cannot raise it again in the destructor.
    rlimit cap = m_old;
    cap.rlim_cur = bytes;
    m_active = ::setrlimit(RLIMIT_FSIZE, &cap) == 0;
  }
  ~FileSizeCap() {
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
  }
  bool active() const { return m_active; }

private:
  rlimit m_old{};
  void (*m_oldHandler)(int) = nullptr;
  bool m_active = false;
};

TEST(PlatformFiles, WriteReplacesTheFileAndLeavesNothingBeside) {
  PlatformTest::TempFolder dir;
  std::string path = dir.File("product.sav");
  ASSERT_TRUE(Files::WriteAtomically(path, "old"));
  std::string error = "untouched";
  // The length 9 is given because the literal holds a zero byte: three letters, the zero, five
  // letters. Without it the string would end at "new".
  ASSERT_TRUE(Files::WriteAtomically(path, std::string("new\0bytes", 9), &error));
  EXPECT_EQ(Files::ReadAll(path).value_or(""), std::string("new\0bytes", 9));
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"product.sav"});
  EXPECT_EQ(error, "untouched") << "no error text on success";
}

TEST(PlatformFiles, WriteFailingHalfWayKeepsTheOldFile) {
  PlatformTest::TempFolder dir;
  std::string path = dir.File("product.sav");
  const std::string old(64, 'o');
  ASSERT_TRUE(Files::WriteAtomically(path, old));
  std::string error;
  bool written = true;
  {
    // The 4096 new bytes run past the cap of 100, so the write breaks off part-way. The inner
    // block lifts the cap before the checks read the folder or print anything.
    FileSizeCap cap(100);
    ASSERT_TRUE(cap.active());
    written = Files::WriteAtomically(path, std::string(4096, 'n'), &error);
  }
  EXPECT_FALSE(written);
  EXPECT_NE(error.find("product.sav"), std::string::npos) << error;
  EXPECT_EQ(Files::ReadAll(path).value_or(""), old);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"product.sav"}) << "the torn temporary file is removed";
}

TEST(PlatformFiles, WriteThatCannotHappenIsReported) {
  struct Case {
    const char* what;
    std::string (*target)(const PlatformTest::TempFolder&);
  };
  const Case cases[] = {
      {"folder missing", [](const PlatformTest::TempFolder& d) { return d.File("missing/prefs.json"); }},
      {"target is a folder",
       [](const PlatformTest::TempFolder& d) {
         Files::EnsureDirectory(d.File("taken"));
         return d.File("taken");
       }},
      {"no name", [](const PlatformTest::TempFolder&) { return std::string(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlatformTest::TempFolder dir;
    std::string target = c.target(dir);
    std::string error;
    EXPECT_FALSE(Files::WriteAtomically(target, "data", &error));
    EXPECT_FALSE(error.empty());
    // The case whose target is a folder leaves that folder here, so the names are searched for
    // temporary files instead of expecting an empty list.
    for (const std::string& name : dir.Entries())
      EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
  }
}

TEST(PlatformFiles, ReadMoveAndFolders) {
  PlatformTest::TempFolder dir;
  EXPECT_FALSE(Files::ReadAll(dir.File("none")).has_value());
  EXPECT_FALSE(Files::ReadAll(dir.path()).has_value()) << "a folder is not a file";
  ASSERT_TRUE(Files::WriteAtomically(dir.File("a"), ""));
  EXPECT_EQ(Files::ReadAll(dir.File("a")).value_or("x"), "") << "an empty file reads as empty, not missing";

  ASSERT_TRUE(Files::Move(dir.File("a"), dir.File("b")));
  EXPECT_FALSE(Files::Exists(dir.File("a")));
  EXPECT_TRUE(Files::Exists(dir.File("b")));
  // The first move took "a" away, so this one has no source.
  EXPECT_FALSE(Files::Move(dir.File("a"), dir.File("c")));

  EXPECT_TRUE(Files::EnsureDirectory(dir.File("x/y/z/")));
  EXPECT_TRUE(Files::EnsureDirectory(dir.File("x/y/z"))) << "an existing folder is fine";
  EXPECT_FALSE(Files::EnsureDirectory(dir.File("b/sub"))) << "cannot make a folder inside a file";
  EXPECT_FALSE(Files::EnsureDirectory(dir.File("b")));
}

} // namespace
