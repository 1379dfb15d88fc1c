// The real game binary as a child process: a script that drives it, a malformed script, and a kill -9 a few
// seconds after a drive that must not lose the drive.
#include "unit/PlatformTempFolder.h"

#include "engine/platform/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

struct Child {
  pid_t pid = -1;
  int errFd = -1;
};

Child Spawn(const std::vector<std::string>& args) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], 2);
    const int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 1);
    ::close(pipeFds[0]);
    std::vector<char*> argv;
    std::string binary = QUILLO_GAME_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  return {pid, pipeFds[0]};
}

std::string ReadAllFd(int fd) {
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return out;
}

int Wait(const Child& c, std::string* err = nullptr) {
  std::string text = ReadAllFd(c.errFd);
  if (err) *err = text;
  int status = 0;
  ::waitpid(c.pid, &status, 0);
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
  ASSERT_TRUE(Engine::Files::WriteAtomically(script, "0.2 dump " + folder.File("consent.json") +
                                                         "\n0.3 tap NoSuchButton\n0.5 tap GDPRPopupAccepted\n"
                                                         "1.5 key space\n2 utc +3600\n"));
  std::string err;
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
  // Headless, the game's fixed clock runs faster than the wall clock: the tee shot at game second 1 is long
  // over, and its shot counted, well before the kill that comes at a random moment 1.5 to 3 s after the
  // start-up. Nothing but the game's own saving between start and kill can put the count in the file.
  const Child child = Spawn({"--headless", "--data-dir", data, "--tap-at", "1.0", "--frames", "100000000"});
  ASSERT_GT(child.pid, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool ready = false;
  while (!ready && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The save file is written as soon as the player's data is loaded, a frame before the main scene.
    ready = Engine::Files::Exists(data + "/product.sav");
  }
  std::srand(static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(std::time(nullptr)));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500 + std::rand() % 1500));
  ::kill(child.pid, SIGKILL);
  EXPECT_EQ(Wait(child), -SIGKILL);
  ASSERT_TRUE(ready);
  const auto text = Engine::Files::ReadAll(data + "/prefs.json");
  ASSERT_TRUE(text.has_value());
  const auto prefs = nlohmann::json::parse(*text);
  EXPECT_NE(prefs.dump().find("\"ShootCountFunnel\""), std::string::npos) << prefs.dump();
}

} // namespace
