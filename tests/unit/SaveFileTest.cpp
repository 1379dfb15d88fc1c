// "product.sav" on disk: the backup kept by every save, unreadable files kept aside, the backup tried next,
// and a write that never finished leaving the old file in place.
#include "PlatformTempFolder.h"
#include "SaveFileTestSupport.h"

#include "data/save/SaveFile.h"
#include "data/save/SaveFileFormat.h"
#include "engine/platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace SaveTest;
using Quillo::Save::SaveFile;

class SaveFileOnDisk : public ::testing::Test {
protected:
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

  PlatformTest::TempFolder folder;
  std::string path = folder.File("product.sav");
  LogCapture log;
};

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
  EXPECT_EQ(current.diamonds, 3);
  EXPECT_EQ(backup.diamonds, 2);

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
  std::string bytes;
} Unreadable[] = {
    {"empty", ""},
    {"cut in half", Quillo::Save::Serialize(TypicalRecord()).substr(0, 2000)},
    {"another class", Replace(Quillo::Save::Serialize(TypicalRecord()), "GameDatas+SavedDatas", "GameDatas+SavedDataz")},
    {"random bytes", std::string("\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00\x9a\x33", 19)},
    {"larger than any save", std::string(Quillo::Save::MaxFileBytes + 1, '\0')},
};

TEST_F(SaveFileOnDisk, AnUnreadableFileIsKeptAsideAndTheBackupRestored) {
  for (const auto& bad : Unreadable) {
    SCOPED_TRACE(bad.name);
    PlatformTest::TempFolder dir;
    const std::string main = dir.File("product.sav");
    const std::string backupBytes = Quillo::Save::Serialize(WithDiamonds(42));
    WriteFile(main, bad.bytes);
    WriteFile(main + ".bak", backupBytes);
    LogCapture capture;

    SaveFile file(main);
    const SaveFile::Loaded loaded = file.Load();
    EXPECT_EQ(loaded.origin, SaveFile::Origin::Backup);
    EXPECT_EQ(loaded.record, WithDiamonds(42));
    EXPECT_TRUE(capture.Has("error", "is unreadable"));

    // The bad file is kept, byte for byte, under a new name; nothing is deleted.
    const std::vector<std::string> entries = dir.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], "product.sav.bak");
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
  EXPECT_EQ(folder.Entries().size(), 2u);
  std::vector<std::string> contents{ReadFile(folder.File(aside[0])), ReadFile(folder.File(aside[1]))};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"garbage", "more garbage"}));
  EXPECT_TRUE(log.Has("error", "save file"));
  EXPECT_TRUE(log.Has("error", "backup"));
}

TEST_F(SaveFileOnDisk, AMissingFileIsRestoredFromTheBackup) {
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
      WriteFile(target + ".tmp-crash", bytes.substr(0, bytes.size() / 2));
      *error = "killed";
      return false;
    });
    dying.Load();
    std::string error;
    EXPECT_FALSE(dying.Save(WithDiamonds(2), &error));
    EXPECT_EQ(error, "killed");
  }
  SaveFile next(path);
  const SaveFile::Loaded loaded = next.Load();
  EXPECT_EQ(loaded.origin, SaveFile::Origin::File);
  EXPECT_EQ(loaded.record, WithDiamonds(1));
}

TEST_F(SaveFileOnDisk, AFailedWriteIsReported) {
  WriteFile(folder.File("file"), "a file, not a folder");
  SaveFile file(folder.File("file/product.sav"));
  file.Load();
  std::string error;
  EXPECT_FALSE(file.Save(TypicalRecord(), &error));
  EXPECT_FALSE(error.empty());
}

} // namespace
