/*
 * Checks a key-value store kept in a JSON file, often by saving with one instance and reading with
 * a new one, so that the value must have passed through the disk. A store loads its file when it
 * is constructed, setters change memory only, and Save writes if something changed. A file that
 * cannot be used as a whole is renamed and the store starts empty, while a single unusable entry
 * is just skipped. The faked clock and the shared store are process-wide, so the tests that set
 * them also clear them.
 */
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"

#include "unit/PlatformTempFolder.h"

#include <gtest/gtest.h>

using Engine::Preferences;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder and no
// file at the path.
class PlatformPreferences : public ::testing::Test {
protected:
  PlatformTest::TempFolder folder;
  // Must stay below the folder: members are initialised in the order they are declared, and this
  // one uses it.
  std::string path = folder.File("prefs.json");
};

TEST_F(PlatformPreferences, ValuesSurviveSaveAndReload) {
  {
    // The inner block destroys this store before the next one is built, so the values can reach it
    // only through the file.
    Preferences prefs(path);
    prefs.SetInt("muM46mbgv4674mblh353", 0);
    // The lowest int, written as a subtraction because 2147483648 on its own does not fit an int.
    prefs.SetInt("big", -2147483647 - 1);
    // 0.3 has no exact binary form and is compared exactly after the reload, so the file must hold
    // enough digits to give back the same float.
    prefs.SetFloat("387649jvukg3563jv2gvhjkh", 0.3f);
    prefs.SetFloat("whole", 1.0f); // must come back a float, not an int
    prefs.SetString("name", "Zoë \"the\" golfer\n");
    prefs.SetString("gone", "x");
    prefs.DeleteKey("gone");
    ASSERT_TRUE(prefs.Save());
  }
  Preferences reloaded(path);
  // The default differs from the stored 0, so a lost key cannot pass for a saved zero.
  EXPECT_EQ(reloaded.GetInt("muM46mbgv4674mblh353", 1), 0);
  EXPECT_EQ(reloaded.GetInt("big"), -2147483647 - 1);
  EXPECT_EQ(reloaded.GetFloat("387649jvukg3563jv2gvhjkh"), 0.3f);
  EXPECT_TRUE(reloaded.HasKey("whole"));
  EXPECT_EQ(reloaded.GetFloat("whole", -1.0f), 1.0f);
  EXPECT_EQ(reloaded.GetString("name"), "Zoë \"the\" golfer\n");
  EXPECT_FALSE(reloaded.HasKey("gone"));
  EXPECT_EQ(reloaded.GetString("gone", "default"), "default");
}

TEST_F(PlatformPreferences, MissingKeysAndOtherTypesGiveTheDefault) {
  Preferences prefs(path);
  EXPECT_FALSE(prefs.HasKey("k"));
  EXPECT_EQ(prefs.GetInt("k", 7), 7);
  prefs.SetString("k", "text");
  EXPECT_TRUE(prefs.HasKey("k"));
  EXPECT_EQ(prefs.GetInt("k", 7), 7);
  EXPECT_EQ(prefs.GetFloat("k", 2.5f), 2.5f);
  prefs.SetInt("k", 3); // a key holds one value: the newest type wins
  EXPECT_EQ(prefs.GetInt("k"), 3);
  EXPECT_EQ(prefs.GetString("k", "d"), "d");
}

TEST_F(PlatformPreferences, DeleteAllIsSavedToo) {
  {
    Preferences prefs(path);
    prefs.SetInt("a", 1);
    // Puts the key on disk first; otherwise its absence at the end would say nothing about
    // DeleteAll.
    ASSERT_TRUE(prefs.Save());
    prefs.DeleteAll();
    ASSERT_TRUE(prefs.Save());
  }
  EXPECT_FALSE(Preferences(path).HasKey("a"));
}

TEST_F(PlatformPreferences, NothingIsWrittenUntilSomethingChanges) {
  Preferences prefs(path);
  // Success here means that nothing was waiting to be written, not that a file exists.
  ASSERT_TRUE(prefs.Save());
  EXPECT_FALSE(Engine::Files::Exists(path));
  prefs.SetInt("a", 1);
  EXPECT_FALSE(Engine::Files::Exists(path)) << "setters must not touch the disk";
  ASSERT_TRUE(prefs.Save());
  EXPECT_TRUE(Engine::Files::Exists(path));
}

TEST_F(PlatformPreferences, UnreadableFileIsKeptAsideAndDefaultsApply) {
  struct Case {
    const char* what;
    const char* content;
  };
  const Case cases[] = {
      {"truncated JSON", "{\"muM46mbgv4674mblh353\": 0, "},
      {"not JSON at all", "\x01\x02garbage"},
      {"JSON but not an object", "[1, 2, 3]"},
  };
  // The name of the file set aside ends in the current time in seconds, so the clock is frozen to
  // make that name predictable.
  Engine::Clock::Fake(1'700'000'000, /*frozen=*/true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlatformTest::TempFolder dir;
    std::string file = dir.File("prefs.json");
    ASSERT_TRUE(Engine::Files::WriteAtomically(file, c.content));
    Preferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("muM46mbgv4674mblh353"));
    EXPECT_EQ(prefs.GetInt("muM46mbgv4674mblh353", 1), 1);
    // The bad file is not lost: it sits beside, under a new name, byte for byte.
    std::string aside = dir.File("prefs.json.corrupt-1700000000");
    EXPECT_EQ(Engine::Files::ReadAll(aside).value_or("<missing>"), c.content);
    EXPECT_FALSE(Engine::Files::Exists(file));
    // And the store works normally afterwards.
    prefs.SetInt("muM46mbgv4674mblh353", 0);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(file).GetInt("muM46mbgv4674mblh353", 1), 0);
  }
  Engine::Clock::SetSource(nullptr);
}

TEST_F(PlatformPreferences, SecondCorruptFileInTheSameSecondDoesNotOverwriteTheFirst) {
  Engine::Clock::Fake(1'700'000'000, /*frozen=*/true);
  ASSERT_TRUE(Engine::Files::WriteAtomically(path, "first"));
  // Constructing the store is enough to move the bad file aside, with no getter called. That frees
  // the path for the second bad file.
  Preferences first(path);
  ASSERT_TRUE(Engine::Files::WriteAtomically(path, "second"));
  Preferences second(path);
  Engine::Clock::SetSource(nullptr);
  EXPECT_EQ(Engine::Files::ReadAll(path + ".corrupt-1700000000").value_or(""), "first");
  // Both files were set aside at the same second and so would get the same name; the later one
  // takes the suffix -2.
  EXPECT_EQ(Engine::Files::ReadAll(path + ".corrupt-1700000000-2").value_or(""), "second");
}

TEST_F(PlatformPreferences, EntriesOfUnknownTypeAreSkippedAndTheRestKept) {
  // 99999999999 is above the largest int, 2147483647, so "huge" is left out rather than cut down
  // to fit. 0.25 is exact in binary, which allows the plain comparison below.
  ASSERT_TRUE(Engine::Files::WriteAtomically(
      path, R"({"good": 4, "list": [1], "flag": true, "huge": 99999999999, "f": 0.25, "s": "x"})"));
  Preferences prefs(path);
  EXPECT_EQ(prefs.GetInt("good"), 4);
  EXPECT_EQ(prefs.GetFloat("f"), 0.25f);
  EXPECT_EQ(prefs.GetString("s"), "x");
  EXPECT_FALSE(prefs.HasKey("list"));
  EXPECT_FALSE(prefs.HasKey("flag"));
  EXPECT_FALSE(prefs.HasKey("huge"));
  EXPECT_TRUE(Engine::Files::Exists(path)) << "a readable file is not moved aside";
}

TEST_F(PlatformPreferences, FailedSaveReportsAndRetriesLater) {
  std::string inMissingFolder = folder.File("not-yet/prefs.json");
  Preferences prefs(inMissingFolder);
  prefs.SetInt("a", 5);
  // Saving does not create the missing folder, so it fails until the test makes one.
  EXPECT_FALSE(prefs.Save());
  ASSERT_TRUE(Engine::Files::EnsureDirectory(folder.File("not-yet")));
  EXPECT_TRUE(prefs.Save()) << "still dirty after the failure, so the next save writes";
  EXPECT_EQ(Preferences(inMissingFolder).GetInt("a"), 5);
}

TEST(PlatformPreferencesShared, MemoryStoreUntilTheApplicationSetsOne) {
  Preferences::SetShared(nullptr);
  Preferences& fallback = Preferences::Shared();
  EXPECT_TRUE(fallback.filePath().empty());
  Preferences mine;
  Preferences::SetShared(&mine);
  Preferences::Shared().SetInt("x", 2);
  EXPECT_EQ(mine.GetInt("x"), 2);
  // The shared store is held by address and this one is a local, so it has to be unset before the
  // test returns.
  Preferences::SetShared(nullptr);
  // Compares addresses: the fallback is one lasting object, not a new one for each call.
  EXPECT_EQ(&Preferences::Shared(), &fallback);
}

} // namespace
