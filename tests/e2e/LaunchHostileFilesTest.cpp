// The real game, started headless on a data folder holding what a player's machine (or a probe) can hold in
// place of its files: named pipes, folders, JSON nested a hundred thousand deep. Every start must end, set
// the bad file aside (or refuse it with a message) and go on with defaults; flags naming files or folders
// that cannot be used end the run at once with exit 2 and a message.
#include "unit/PlatformTempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct Ran {
  int code = -1;
  std::string output;
};

// Our own paths only; `timeout` turns a hang into exit 124 instead of a stuck test.
Ran RunGame(const std::string& arguments) {
  Ran run;
  const std::string command = "timeout 60 " + std::string(QUILLO_GAME_EXE) + " " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
    run.output.append(buffer, n);
  const int status = ::pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

bool IsRegular(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Names in `folder` that start with `name` + ".corrupt-": the file set aside.
int SetAsideCount(const PlatformTest::TempFolder& folder, const std::string& sub, const std::string& name) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(folder.File(sub)))
    if (e.path().filename().string().rfind(name + ".corrupt-", 0) == 0) ++n;
  return n;
}

enum class Kind { Pipe, Folder, DeepJson };

struct HostileCase {
  const char* file;
  Kind kind;
  bool setAside; // false: refused where it stands (the remote settings are never ours to move)
};

void Make(const std::string& path, Kind kind) {
  switch (kind) {
  case Kind::Pipe:
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
    break;
  case Kind::Folder:
    fs::create_directory(path);
    break;
  case Kind::DeepJson: {
    std::ofstream out(path, std::ios::binary);
    // Inside an object, as a value of a key: read as far as the value, and printed in a warning.
    out << "{\"k\":" << std::string(100'000, '[') << std::string(100'000, ']') << "}";
    break;
  }
  }
}

class LaunchHostileFiles : public ::testing::TestWithParam<HostileCase> {};

TEST_P(LaunchHostileFiles, TheStartEndsAndTheFileIsSetAsideOrRefused) {
  const HostileCase c = GetParam();
  PlatformTest::TempFolder folder;
  const std::string dir = folder.File("data");
  fs::create_directory(dir);
  const std::string path = dir + "/" + c.file;
  Make(path, c.kind);

  const Ran run = RunGame("--headless --frames 240 --data-dir " + Quoted(dir));
  ASSERT_EQ(run.code, 0) << (run.code == 124 ? "the start hung\n" : "") << run.output;
  if (c.setAside) {
    EXPECT_EQ(SetAsideCount(folder, "data", c.file), 1) << c.file << " was not set aside\n" << run.output;
  }
  // What stands under the name now is a regular file or nothing: a second start reads no pipe again.
  EXPECT_TRUE(!fs::exists(path) || IsRegular(path) || !c.setAside) << path;
  // The save is written in every case: the game went on with defaults.
  EXPECT_TRUE(IsRegular(dir + "/product.sav")) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchHostileFiles,
    ::testing::Values(HostileCase{"prefs.json", Kind::Pipe, true}, HostileCase{"remoteConfig.json", Kind::Pipe, true},
                      HostileCase{"remoteSettings.json", Kind::Pipe, false},
                      HostileCase{"analyticsRemoteConfig.json", Kind::Pipe, true},
                      HostileCase{"quillo.log", Kind::Pipe, true}, HostileCase{"analytics.jsonl", Kind::Pipe, true},
                      HostileCase{"prefs.json", Kind::Folder, true}, HostileCase{"quillo.log", Kind::Folder, true},
                      HostileCase{"prefs.json", Kind::DeepJson, true},
                      HostileCase{"analyticsRemoteConfig.json", Kind::DeepJson, true},
                      HostileCase{"remoteConfig.json", Kind::DeepJson, true},
                      HostileCase{"remoteSettings.json", Kind::DeepJson, false}),
    [](const auto& info) {
      std::string name = info.param.file;
      for (char& ch : name)
        if (ch == '.') ch = '_';
      return name + (info.param.kind == Kind::Pipe     ? "_Pipe"
                     : info.param.kind == Kind::Folder ? "_Folder"
                                                       : "_DeepJson");
    });

TEST(LaunchHostileFilesPrefs, PreferencesInAFolderAreSetAsideAndSavedAgain) {
  PlatformTest::TempFolder folder;
  const std::string dir = folder.File("data");
  fs::create_directory(dir);
  fs::create_directory(dir + "/prefs.json");
  ASSERT_EQ(RunGame("--headless --frames 240 --data-dir " + Quoted(dir)).code, 0);
  EXPECT_TRUE(IsRegular(dir + "/prefs.json")) << "the preferences are written again after the folder is moved";
}

// --- flags naming what cannot be used ---------------------------------------------------------------------

struct FlagCase {
  const char* name;
  std::string (*arguments)(const PlatformTest::TempFolder&);
  const char* message;
  int code;
};

class LaunchFlagPaths : public ::testing::TestWithParam<FlagCase> {};

TEST_P(LaunchFlagPaths, AnUnusablePathEndsTheRunWithAMessage) {
  const FlagCase c = GetParam();
  PlatformTest::TempFolder folder;
  fs::create_directory(folder.File("data"));
  const Ran run = RunGame(c.arguments(folder));
  EXPECT_EQ(run.code, c.code) << run.output;
  EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
}

std::string DataDirIsAFile(const PlatformTest::TempFolder& f) {
  std::ofstream(f.File("plain")) << "x";
  return "--headless --frames 1 --data-dir " + Quoted(f.File("plain"));
}
std::string DataDirUnderAFile(const PlatformTest::TempFolder& f) {
  std::ofstream(f.File("plain")) << "x";
  return "--headless --frames 1 --data-dir " + Quoted(f.File("plain") + "/sub");
}
std::string ScreenshotInAMissingFolder(const PlatformTest::TempFolder& f) {
  return "--headless --frames 2 --data-dir " + Quoted(f.File("data")) + " --screenshot " +
         Quoted(f.File("nowhere/shot.png"));
}
std::string ScreenshotOverAFolder(const PlatformTest::TempFolder& f) {
  fs::create_directory(f.File("shot.png"));
  return "--headless --frames 2 --data-dir " + Quoted(f.File("data")) + " --screenshot " + Quoted(f.File("shot.png"));
}
std::string CaFileIsAPipe(const PlatformTest::TempFolder& f) {
  ::mkfifo(f.File("ca.pem").c_str(), 0644);
  return "--headless --frames 2 --data-dir " + Quoted(f.File("data")) + " --ca-file " + Quoted(f.File("ca.pem"));
}
std::string CaFileIsMissing(const PlatformTest::TempFolder& f) {
  return "--headless --frames 2 --data-dir " + Quoted(f.File("data")) + " --ca-file " + Quoted(f.File("none.pem"));
}

INSTANTIATE_TEST_SUITE_P(Cases, LaunchFlagPaths,
                         ::testing::Values(FlagCase{"DataDirIsAFile", DataDirIsAFile, "cannot use", 2},
                                           FlagCase{"DataDirUnderAFile", DataDirUnderAFile, "cannot use", 2},
                                           FlagCase{"ScreenshotInAMissingFolder", ScreenshotInAMissingFolder,
                                                    "--screenshot", 2},
                                           FlagCase{"ScreenshotOverAFolder", ScreenshotOverAFolder, "--screenshot", 2},
                                           FlagCase{"CaFileIsAPipe", CaFileIsAPipe, "is not a regular file", 2},
                                           FlagCase{"CaFileIsMissing", CaFileIsMissing, "--ca-file", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LaunchFlagPathsScreenshot, AWritableScreenshotIsWrittenAndReported) {
  PlatformTest::TempFolder folder;
  const Ran run = RunGame("--headless --frames 2 --data-dir " + Quoted(folder.File("data")) + " --screenshot " +
                          Quoted(folder.File("shot.png")));
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_TRUE(IsRegular(folder.File("shot.png")));
}

} // namespace
