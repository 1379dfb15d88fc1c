// The real game binary as a child process: a script that drives it, a malformed script, a kill -9 a few
// seconds after a drive that must not lose the drive, and headless pictures that the seed decides.
#include "unit/PlatformTempFolder.h"

#include "data/save/SaveFileFormat.h"
#include "engine/platform/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Starts the game binary as a separate process and judges it by its exit code, its error output
// and the files it leaves. Spawn returns the process id with the read end of a pipe that carries
// the child's standard error, and Wait must follow once for each child, to drain and close that
// pipe and collect the exit status. The tests put their script and data in a temporary folder.
struct Child {
  pid_t pid = -1;
  int errFd = -1;
};

Child Spawn(const std::vector<std::string>& args) {
  int pipeFds[2];
  // The default Child has a pid of -1, which callers can test for.
  if (::pipe(pipeFds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], 2);
    // Standard output is thrown away; only standard error goes to the test.
    const int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 1);
    ::close(pipeFds[0]);
    std::vector<char*> argv;
    std::string binary = QUILLO_GAME_BINARY;
    argv.push_back(binary.data());
    // execv wants writable strings and args is const. The copies live until the new program
    // replaces this one.
    std::vector<std::string> copy = args;
    for (std::string& a : copy)
      argv.push_back(a.data());
    // The list must end in a null. execv returns only if it failed, and _exit then leaves with 127
    // without running the test runner's own exit handlers in the child.
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  // The parent has closed its write end, or reading would never reach the end of the pipe.
  return {pid, pipeFds[0]};
}

std::string ReadAllFd(int fd) {
  std::string out;
  char buffer[4096];
  // Blocks until the last writer has closed the pipe, normally when the child ends. A read error
  // ends the loop as well.
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return out;
}

int Wait(const Child& c, std::string* err = nullptr) {
  // Read first, wait second: a child that fills the pipe would block on its write and never exit.
  std::string text = ReadAllFd(c.errFd);
  if (err) *err = text;
  int status = 0;
  ::waitpid(c.pid, &status, 0);
  // A normal exit gives its code, 0 or more; death by a signal gives the negated signal number, so
  // the two can't be confused.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST(GameProcess, AMalformedScriptStopsTheRunWithItsLineNumber) {
  PlatformTest::TempFolder folder;
  const std::string script = folder.File("bad.txt");
  ASSERT_TRUE(Engine::Files::WriteAtomically(script, "# taps\n0.5 tap 10 20\n\n1.0 drag 1 2 3\n2 pause\n"));
  std::string err;
  const int code = Wait(Spawn({"--headless", "--data-dir", folder.File("data"), "--input", script}), &err);
  EXPECT_EQ(code, 2);
  EXPECT_NE(err.find("bad.txt:4:"), std::string::npos) << err;
  EXPECT_FALSE(Engine::Files::Exists(folder.File("data/product.sav"))) << "nothing ran";
}

TEST(GameProcess, AScriptAcceptsTheConsentPlaysAndDumpsTheScreen) {
  PlatformTest::TempFolder folder;
  const std::string script = folder.File("play.txt");
  // The first dump comes before the consent is tapped, so it shows the popup. The tap on an
  // unknown button must be logged without ending the script.
  ASSERT_TRUE(Engine::Files::WriteAtomically(script, "0.2 dump " + folder.File("consent.json") +
                                                         "\n0.3 tap NoSuchButton\n0.5 tap GDPRPopupAccepted\n"
                                                         "1.5 key space\n2 utc +3600\n"));
  std::string err;
  // The frame limit makes the game exit by itself, and the second dump shows where it ended.
  const int code = Wait(Spawn({"--headless", "--data-dir", folder.File("data"), "--input", script, "--frames", "240",
                               "--ui-dump", folder.File("end.json")}),
                        &err);
  ASSERT_EQ(code, 0) << err;
  const auto consent = nlohmann::json::parse(*Engine::Files::ReadAll(folder.File("consent.json")));
  EXPECT_EQ(consent.at("scene"), "InitScene");
  bool acceptVisible = false;
  for (const auto& c : consent.at("controls"))
    acceptVisible |= c.at("name") == "GDPRPopupAccepted";
  EXPECT_TRUE(acceptVisible) << consent.dump();
  const auto end = nlohmann::json::parse(*Engine::Files::ReadAll(folder.File("end.json")));
  EXPECT_EQ(end.at("scene"), "MainScene");
  EXPECT_EQ(end.at("loadingScreen"), false);
  const std::string log = *Engine::Files::ReadAll(folder.File("data/quillo.log"));
  EXPECT_NE(log.find("tap NoSuchButton: not visible"), std::string::npos);
  EXPECT_NE(log.find("consent accepted"), std::string::npos);
}

TEST(GameProcess, AKillAFewSecondsAfterADriveKeepsTheDrive) {
  PlatformTest::TempFolder folder;
  const std::string data = folder.File("data");
  const std::string marker = folder.File("after-drive.json");
  // Consent, the first start's daily gift closed, a tee shot at game second 5, and a screen description at
  // game second 15.5 that tells the test the drive is a few seconds over. The game then plays on until the kill, which
  // comes at a random moment up to 1.5 s later: nothing but the game's own saving during play can have put the drive in
  // the files.
  const std::string script = folder.File("drive.txt");
  ASSERT_TRUE(Engine::Files::WriteAtomically(
      script, "0.3 tap GDPRPopupAccepted\n2.5 tap DailyGiftCloseButton\n5 tap 216 288\n15.5 dump " + marker + "\n"));
  const Child child = Spawn({"--headless", "--data-dir", data, "--input", script, "--frames", "100000000"});
  ASSERT_GT(child.pid, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  bool over = false;
  while (!over && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    over = Engine::Files::Exists(marker);
  }
  std::srand(static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(std::time(nullptr)));
  std::this_thread::sleep_for(std::chrono::milliseconds(std::rand() % 1500));
  ::kill(child.pid, SIGKILL);
  EXPECT_EQ(Wait(child), -SIGKILL);
  ASSERT_TRUE(over) << "the game never reached game second 12";
  const auto text = Engine::Files::ReadAll(data + "/prefs.json");
  ASSERT_TRUE(text.has_value());
  const auto prefs = nlohmann::json::parse(*text);
  ASSERT_TRUE(prefs.contains("ShootCountFunnel")) << prefs.dump();
  EXPECT_GE(prefs.at("ShootCountFunnel").get<int>(), 1);
  // The drive's distance and coins are in the save as well.
  Quillo::GameDatas::SavedDatas saved;
  std::string error;
  const auto bytes = Engine::Files::ReadAll(data + "/product.sav");
  ASSERT_TRUE(bytes.has_value());
  ASSERT_TRUE(Quillo::Save::Deserialize(*bytes, saved, error)) << error;
  ASSERT_TRUE(saved.worldDatas.has_value());
  int best = 0;
  for (const auto& [id, world] : *saved.worldDatas)
    best = std::max(best, world.highScore);
  EXPECT_GT(best, 0) << "the drive's distance is the world's best";
}

} // namespace

// A headless picture is made again the same for the same seed, clouds and grass included; another seed dresses
// the planet otherwise.
TEST(GameProcess, TheSameSeedMakesTheSameHeadlessPicture) {
  PlatformTest::TempFolder folder;
  const auto picture = [&](const std::string& name, const std::string& seed) {
    const std::string data = folder.File("data-" + name), png = folder.File(name + ".png");
    std::string err;
    const int code =
        Wait(Spawn({"--headless", "--data-dir", data, "--seed", seed, "--frames", "150", "--screenshot", png}), &err);
    EXPECT_EQ(code, 0) << err;
    const auto bytes = Engine::Files::ReadAll(png);
    return bytes ? *bytes : std::string();
  };
  const std::string first = picture("first", "5"), again = picture("again", "5"), other = picture("other", "6");
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first == again) << "the same seed gave another picture";
  EXPECT_FALSE(first == other) << "another seed gave the same picture";
}
