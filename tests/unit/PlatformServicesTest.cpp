/*
 * Checks the small services that face the operating system: opening addresses, reachability,
 * machine details, language and haptics. Where a real call would reach outside the test, a
 * replacement or an observer takes its place, such as an opener that only records addresses. These
 * hooks and the environment variables belong to the whole process, so each test puts back what it
 * changed.
 */
#include "engine/platform/Browser.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/SystemInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

TEST(PlatformBrowser, OnlyWholeWebAndMailAddressesAreOpened) {
  struct Case {
    const char* address;
    bool opened;
  };
  const Case cases[] = {
      {"https://quillo.example/privacy", true},
      {"http://quillo.example", true},
      {"HTTPS://Quillo.Example/a?b=c#d", true},
      {"https://user@quillo.example:8443/x", true},
      {"mailto:support@quillo.example?subject=Hello%20there", true},
      {"", false},
      {"quillo.example", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https://quillo.example/a b", false},
      {"https://quillo.example/\n--flag", false},
      {"https://quillo.example/;$(reboot)", true}, // odd but inert: it is handed on as one argument
      {"mailto:", false},
      {"ftp://quillo.example", false},
      {"-https://quillo.example", false},
  };
  std::vector<std::string> opened;
  Engine::Browser::SetOpener([&opened](const std::string& a) {
    opened.push_back(a);
    return true;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // Emptied for each case, so the size below counts this address alone: one if it was accepted,
    // none if it was refused before the opener.
    opened.clear();
    EXPECT_EQ(Engine::Browser::IsAcceptable(c.address), c.opened);
    EXPECT_EQ(Engine::Browser::Open(c.address), c.opened);
    EXPECT_EQ(opened.size(), c.opened ? 1u : 0u);
  }
  // The opener holds a reference to the local list, so it is removed before the list goes away.
  Engine::Browser::SetOpener(nullptr);
}

TEST(PlatformBrowser, FailureOfTheOpenerIsReported) {
  Engine::Browser::SetOpener([](const std::string&) { return false; });
  EXPECT_FALSE(Engine::Browser::Open("https://quillo.example"));
  Engine::Browser::SetOpener(nullptr);
}

TEST(PlatformReachability, OverrideWinsUntilCleared) {
  // The override has three states: false and true are answers, and an empty optional means that
  // there is no override.
  Engine::Reachability::SetOverride(false);
  EXPECT_FALSE(Engine::Reachability::IsReachable());
  Engine::Reachability::SetOverride(true);
  EXPECT_TRUE(Engine::Reachability::IsReachable());
  Engine::Reachability::SetOverride(std::nullopt);
  (void)Engine::Reachability::IsReachable(); // the machine's own answer; it must simply not fail
}

TEST(PlatformSystemInfo, DescribesThisMachine) {
  Engine::SystemInfo::Device d = Engine::SystemInfo::Describe();
  EXPECT_EQ(d.platform, "Linux");
  // A search backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(d.operatingSystem.rfind("Linux ", 0), 0u) << d.operatingSystem;
  EXPECT_GE(d.cpuCount, 1);
  EXPECT_GT(d.systemMemoryMB, 0);
  EXPECT_FALSE(d.deviceModel.empty());
  EXPECT_EQ(Engine::SystemInfo::ApplicationIdentifier(), "com.quillo.golf");
  EXPECT_EQ(Engine::SystemInfo::ApplicationVersion(), QUILLO_VERSION);
}

TEST(PlatformSystemInfo, LanguageFromTheLocaleSettings) {
  struct Case {
    const char* lang;
    const char* name;
  };
  // Region and encoding do not affect the name. "C" names no language and "zz" is not a known one,
  // so both give English.
  const Case cases[] = {
      {"fr_FR.UTF-8", "French"}, {"ja_JP.UTF-8", "Japanese"}, {"pt_BR", "Portuguese"}, {"de", "German"},
      {"C", "English"},          {"zz_ZZ", "English"},
  };
  // All four can influence the language, so they are cleared to let LANG alone decide.
  const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  for (const char* v : vars) {
    const char* old = std::getenv(v);
    // The text is copied because the pointer from getenv may not outlast a change to the
    // environment. An empty optional marks a variable that was not set, which differs from one set
    // to empty text.
    saved.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
    ::unsetenv(v);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    ::setenv("LANG", c.lang, 1);
    // The environment is read at each call; an answer kept from the first case would fail the
    // second.
    EXPECT_EQ(Engine::SystemInfo::SystemLanguage(), c.name);
  }
  for (const auto& [name, value] : saved) {
    // A variable that was missing is removed again, LANG included, which the loop above has set.
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
}

TEST(PlatformHaptics, ImpactsWithoutADeviceAreHarmlessAndObservable) {
  std::vector<Engine::Haptics::Impact> felt;
  auto handle = Engine::Haptics::OnPlayed().Subscribe([&felt](Engine::Haptics::Impact i) { felt.push_back(i); });
  Engine::Haptics::Play(Engine::Haptics::Impact::Light);
  Engine::Haptics::Play(Engine::Haptics::Impact::Heavy);
  Engine::Haptics::OnPlayed().Unsubscribe(handle);
  // Nothing waits between playing and this check, so observers have been told by the time Play
  // returns, in the order played.
  EXPECT_EQ(felt,
            (std::vector<Engine::Haptics::Impact>{Engine::Haptics::Impact::Light, Engine::Haptics::Impact::Heavy}));
  EXPECT_STREQ(Engine::Haptics::Name(Engine::Haptics::Impact::Medium), "medium");
}

} // namespace
