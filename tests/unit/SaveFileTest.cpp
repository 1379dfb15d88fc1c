// "product.sav" on disk: the backup kept by every save, unreadable files kept aside, the backup tried next,
// and a write that never finished leaving the old file in place.
#include "PlatformTempFolder.h"
#include "SaveFileTestSupport.h"

#include "data/save/SaveFile.h"
#include "data/save/SaveFileFormat.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace SaveTest;
using Quillo::Save::SaveFile;

// Runs SaveFile against real files in a temporary folder and checks which record Load returns and
// what is left on disk afterwards. Most tests prepare the files, load and save through one
// SaveFile, then read the folder back, often through a second SaveFile that stands for the next
// run of the game. Load before Save matters, because a file that was never read is not turned into
// the backup. The checksum tests look at origin, record and log together, since a file with one
// flipped bit still parses.
class SaveFileOnDisk : public ::testing::Test {
protected:
  // Returns an empty string on success, so a test can compare with "" and see the reader's message
  // when it fails. A failure without a message becomes "unreadable", because an empty one would
  // pass for success. It calls Deserialize directly and so bypasses SaveFile's fallback to the
  // backup.
  std::string ReadRecordFile(const std::string& path, Record& record) const {
    std::string error;
    if (!Quillo::Save::Deserialize(ReadFile(path), record, error)) return error.empty() ? "unreadable" : error;
    return {};
  }
  std::vector<std::string> CorruptFiles() const {
    std::vector<std::string> names;
    for (const std::string& name : folder.Entries())
      if (name.find(".corrupt-") != std::string::npos) names.push_back(name);
    return names;
  }

  // Has to stay above `path`, whose initialiser calls folder.File: members are initialised in the
  // order they are declared.
  PlatformTest::TempFolder folder;
  std::string path = folder.File("product.sav");
  // Attached before the test body runs, so it also catches what the first Load of the test logs.
  LogCapture log;
};

// Records made here differ only in their diamonds, so that one number tells which save a file came
// from.
Record WithDiamonds(int diamonds) {
  Record r = TypicalRecord();
  r.diamonds = diamonds;
  return r;
}

TEST_F(SaveFileOnDisk, NoFileGivesANewRecordAndWritesNothing) {
  SaveFile file(path);
  const SaveFile::Loaded loaded = file.Load();
  EXPECT_EQ(loaded.origin, SaveFile::Origin::NewRecord);
  EXPECT_EQ(loaded.record, Record{});
  // Loading alone must create neither a save, nor a backup, nor a checksum file.
  EXPECT_TRUE(folder.Entries().empty());
}

TEST_F(SaveFileOnDisk, EverySaveKeepsThePreviousFileAsBackup) {
  SaveFile file(path);
  file.Load();
  ASSERT_TRUE(file.Save(WithDiamonds(1)));
  EXPECT_FALSE(Engine::Files::Exists(file.backupPath())) << "nothing to keep before the first file";
  ASSERT_TRUE(file.Save(WithDiamonds(2)));
  ASSERT_TRUE(file.Save(WithDiamonds(3)));

  Record current, backup;
  ASSERT_EQ(ReadRecordFile(path, current), "");
  ASSERT_EQ(ReadRecordFile(file.backupPath(), backup), "");
  // After saves of 1, 2 and 3 the file holds 3 and the backup 2: the backup is one save behind,
  // and 1 is gone.
  EXPECT_EQ(current.diamonds, 3);
  EXPECT_EQ(backup.diamonds, 2);

  // A new object knows nothing of the saves above, so what it returns can only come from the disk.
  SaveFile again(path);
  const SaveFile::Loaded loaded = again.Load();
  EXPECT_EQ(loaded.origin, SaveFile::Origin::File);
  EXPECT_EQ(loaded.record, WithDiamonds(3));
}

TEST_F(SaveFileOnDisk, AFileNotYetReadNeverBecomesTheBackup) {
  WriteFile(path, "not a save");
  SaveFile file(path); // saving without loading first: what is on disk is unknown
  ASSERT_TRUE(file.Save(WithDiamonds(1)));
  EXPECT_FALSE(Engine::Files::Exists(file.backupPath()));
}

// One of each kind of damage; the reader's own tests go through every kind in detail.
const struct {
  const char* name;
  // The whole content of the file. The random bytes start with a zero, so their length of 19 is
  // given explicitly; without it the string would end before its first byte. The last entry is one
  // byte over the limit, the smallest size that exceeds it.
  std::string bytes;
} Unreadable[] = {
    {"empty", ""},
    {"cut in half", Quillo::Save::Serialize(TypicalRecord()).substr(0, 2000)},
    {"another class",
     Replace(Quillo::Save::Serialize(TypicalRecord()), "GameDatas+SavedDatas", "GameDatas+SavedDataz")},
    {"random bytes", std::string("\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00\x9a\x33", 19)},
    {"larger than any save", std::string(Quillo::Save::MaxFileBytes + 1, '\0')},
};

TEST_F(SaveFileOnDisk, AnUnreadableFileIsKeptAsideAndTheBackupRestored) {
  for (const auto& bad : Unreadable) {
    SCOPED_TRACE(bad.name);
    // A folder for each case, so that a file set aside by one case is not counted in the next.
    PlatformTest::TempFolder dir;
    const std::string main = dir.File("product.sav");
    const std::string backupBytes = Quillo::Save::Serialize(WithDiamonds(42));
    WriteFile(main, bad.bytes);
    WriteFile(main + ".bak", backupBytes);
    // Also new for each case: an error line logged by an earlier case must not satisfy the check
    // below.
    LogCapture capture;

    SaveFile file(main);
    const SaveFile::Loaded loaded = file.Load();
    EXPECT_EQ(loaded.origin, SaveFile::Origin::Backup);
    EXPECT_EQ(loaded.record, WithDiamonds(42));
    EXPECT_TRUE(capture.Has("error", "is unreadable"));

    // The bad file is kept, byte for byte, under a new name; nothing is deleted.
    const std::vector<std::string> entries = dir.Entries();
    // The backup and the file set aside are all there is: Load restores the record but does not
    // write product.sav again. The indexes below rely on the names being listed in order, ".bak"
    // before ".corrupt-".
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], "product.sav.bak");
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the name open.
    EXPECT_EQ(entries[1].rfind("product.sav.corrupt-", 0), 0u);
    EXPECT_EQ(ReadFile(dir.File(entries[1])), bad.bytes);

    // Saving again keeps the good backup: the bad file was never ours to keep.
    ASSERT_TRUE(file.Save(WithDiamonds(43)));
    EXPECT_EQ(ReadFile(main + ".bak"), backupBytes);
  }
}

TEST_F(SaveFileOnDisk, WhenTheBackupIsUnreadableTooThePlayerStartsAfreshAndBothAreKept) {
  WriteFile(path, "garbage");
  WriteFile(path + ".bak", "more garbage");
  SaveFile file(path);
  const SaveFile::Loaded loaded = file.Load();
  EXPECT_EQ(loaded.origin, SaveFile::Origin::NewRecord);
  EXPECT_EQ(loaded.record, Record{});
  const std::vector<std::string> aside = CorruptFiles();
  ASSERT_EQ(aside.size(), 2u);
  // The same two files are the whole folder: neither original name is left and no fresh save has
  // been written.
  EXPECT_EQ(folder.Entries().size(), 2u);
  std::vector<std::string> contents{ReadFile(folder.File(aside[0])), ReadFile(folder.File(aside[1]))};
  // Which of the two is listed first is not part of the rule, so the contents are sorted before
  // comparing.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"garbage", "more garbage"}));
  EXPECT_TRUE(log.Has("error", "save file"));
  EXPECT_TRUE(log.Has("error", "backup"));
}

TEST_F(SaveFileOnDisk, AMissingFileIsRestoredFromTheBackup) {
  // There is no checksum beside this backup, so it has to be accepted because it parses.
  WriteFile(path + ".bak", Quillo::Save::Serialize(WithDiamonds(7)));
  SaveFile file(path);
  const SaveFile::Loaded loaded = file.Load();
  EXPECT_EQ(loaded.origin, SaveFile::Origin::Backup);
  EXPECT_EQ(loaded.record.diamonds, 7);
}

TEST_F(SaveFileOnDisk, ACrashBetweenTheTemporaryWriteAndTheRenameLeavesTheOldFileReadable) {
  {
    SaveFile file(path);
    file.Load();
    ASSERT_TRUE(file.Save(WithDiamonds(1)));
  }
  {
    // The process dies after writing part of the temporary file, before it is renamed over the save.
    SaveFile dying(path, [](const std::string& target, std::string_view bytes, std::string* error) {
      // Half of the bytes go to a neighbouring name and the target itself is not touched, as when
      // a process stops before the rename.
      WriteFile(target + ".tmp-crash", bytes.substr(0, bytes.size() / 2));
      *error = "killed";
      return false;
    });
    dying.Load();
    std::string error;
    EXPECT_FALSE(dying.Save(WithDiamonds(2), &error));
    EXPECT_EQ(error, "killed");
  }
  // Nothing in the test removes the half-written file, so this load has to succeed with it lying
  // in the folder.
  SaveFile next(path);
  const SaveFile::Loaded loaded = next.Load();
  EXPECT_EQ(loaded.origin, SaveFile::Origin::File);
  EXPECT_EQ(loaded.record, WithDiamonds(1));
}

TEST_F(SaveFileOnDisk, AFailedWriteIsReported) {
  // A plain file stands where the folder should be, so the write fails whatever the permissions of
  // the user running the tests.
  WriteFile(folder.File("file"), "a file, not a folder");
  SaveFile file(folder.File("file/product.sav"));
  file.Load();
  std::string error;
  EXPECT_FALSE(file.Save(TypicalRecord(), &error));
  EXPECT_FALSE(error.empty());
}

// --- the side checksum ------------------------------------------------------------------------------------

// Flips one bit of the value of the diamonds member (a value found nowhere else in them) in the file at `file`.
void FlipDiamondsBit(const std::string& file, int diamonds) {
  std::string bytes = ReadFile(file);
  // Finds the member by its four bytes, lowest first, instead of by a fixed offset. The tests pass
  // values in the millions because a small one such as 1 could match some other field first.
  const std::string value = Int32Bytes(diamonds);
  const std::size_t at = bytes.find(value);
  // A fatal assertion leaves only this helper; the calling test goes on, already marked as failed.
  ASSERT_NE(at, std::string::npos);
  // The match starts at the lowest byte, so the value becomes value ^ 0x10: 7654322 ends in the
  // byte 0xb2, which turns into 0xa2 and reads as 7654306. The length and layout are unchanged, so
  // the file still parses and only the checksum can tell.
  bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
  WriteFile(file, bytes);
}

TEST_F(SaveFileOnDisk, EverySaveWritesAChecksumBesideTheFileAndTheBackup) {
  SaveFile file(path);
  file.Load();
  ASSERT_TRUE(file.Save(WithDiamonds(7654321)));
  // The second save is needed because the first one leaves no backup that could have a checksum.
  ASSERT_TRUE(file.Save(WithDiamonds(7654322)));
  EXPECT_TRUE(Engine::Files::Exists(path + ".sum"));
  EXPECT_TRUE(Engine::Files::Exists(file.backupPath() + ".sum"));
  EXPECT_EQ(ReadFile(path + ".sum"), "sha256 " + Engine::Crypto::Sha256Hex(ReadFile(path)) + "\n");
  // The digest must be that of the backup's own bytes, so a checksum has to stay paired with its
  // content when a file becomes the backup.
  EXPECT_EQ(ReadFile(file.backupPath() + ".sum"),
            "sha256 " + Engine::Crypto::Sha256Hex(ReadFile(file.backupPath())) + "\n");
}

// A bit flipped in the file, the backup or both, and the side files there or not: which record loads.
TEST_F(SaveFileOnDisk, AFileThatDoesNotMatchItsChecksumGivesWayToABetterBackup) {
  enum class Expect { File, Backup };
  // A file that fails its checksum gives way to a backup that matches or has no checksum. If the
  // backup fails as well, the file is used, damaged value included. A file without a checksum has
  // nothing to fail against, so its flipped value loads without a warning.
  const struct {
    const char* name;
    bool flipFile, flipBackup, removeFileSum, removeBackupSum;
    Expect expect;
    // Text that must be logged as a warning; null means that no warning may mention a checksum.
    const char* warning;
  } cases[] = {
      {"both match", false, false, false, false, Expect::File, nullptr},
      {"file flipped, backup good", true, false, false, false, Expect::Backup, "does not match its checksum; restored"},
      {"file flipped, backup flipped too", true, true, false, false, Expect::File, "the backup is no better"},
      {"file flipped, backup without checksum", true, false, false, true, Expect::Backup, "restored"},
      {"file without checksum (a .NET or older save)", true, false, true, false, Expect::File, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlatformTest::TempFolder dir;
    const std::string save = dir.File("product.sav");
    {
      SaveFile writer(save);
      writer.Load();
      ASSERT_TRUE(writer.Save(WithDiamonds(7654321)));
      ASSERT_TRUE(writer.Save(WithDiamonds(7654322))); // the backup holds 7654321
    }
    if (c.flipFile) FlipDiamondsBit(save, 7654322);
    if (c.flipBackup) FlipDiamondsBit(save + ".bak", 7654321);
    if (c.removeFileSum) std::filesystem::remove(save + ".sum");
    if (c.removeBackupSum) std::filesystem::remove(save + ".bak.sum");

    // Starts after the writer is done and the damage is made, so only this Load is searched for
    // warnings.
    LogCapture caseLog;
    SaveFile file(save);
    const SaveFile::Loaded loaded = file.Load();
    // A flipped file that is still used must give the damaged number, 7654306, and not a repaired
    // one.
    const int fileDiamonds = c.flipFile ? (7654322 ^ 0x10) : 7654322;
    const int backupDiamonds = c.flipBackup ? (7654321 ^ 0x10) : 7654321;
    if (c.expect == Expect::File) {
      EXPECT_EQ(loaded.origin, SaveFile::Origin::File);
      EXPECT_EQ(loaded.record.diamonds, fileDiamonds);
    } else {
      EXPECT_EQ(loaded.origin, SaveFile::Origin::Backup);
      EXPECT_EQ(loaded.record.diamonds, backupDiamonds);
    }
    if (c.warning)
      EXPECT_TRUE(caseLog.Has("warning", c.warning));
    else
      EXPECT_FALSE(caseLog.Has("warning", "checksum"));
  }
}

TEST_F(SaveFileOnDisk, AfterARestoreTheDamagedFileIsKeptAsideAndTheGoodBackupStays) {
  {
    SaveFile writer(path);
    writer.Load();
    ASSERT_TRUE(writer.Save(WithDiamonds(7654321)));
    ASSERT_TRUE(writer.Save(WithDiamonds(7654322)));
  }
  FlipDiamondsBit(path, 7654322);
  SaveFile file(path);
  ASSERT_EQ(file.Load().origin, SaveFile::Origin::Backup);
  EXPECT_EQ(CorruptFiles().size(), 1u);
  // Load has moved the damaged file away, so this save finds no previous file to keep and the
  // backup stays at 7654321.
  ASSERT_TRUE(file.Save(WithDiamonds(7654323)));
  Record backup;
  ASSERT_EQ(ReadRecordFile(file.backupPath(), backup), "");
  EXPECT_EQ(backup.diamonds, 7654321) << "the damaged file never replaces the good backup";
  // The file written after the restore must load as an ordinary save again, without falling back.
  SaveFile again(path);
  const SaveFile::Loaded reloaded = again.Load();
  EXPECT_EQ(reloaded.origin, SaveFile::Origin::File);
  EXPECT_EQ(reloaded.record.diamonds, 7654323);
}

} // namespace
