/*
 * Checks the translation tables from CSV text up to the text shown on screen. The parser turns
 * text into rows, Localization takes the languages from the header row and looks terms up by key,
 * and Localize writes a term through a callback whenever the language changes while its object is
 * active. Most lookups run on SmallTable, whose gaps are deliberate: an empty Japanese cell and a
 * term with no text. The game's own table is then checked for missing cells and mismatched
 * placeholders. LogCapture hooks into the shared logger so that warnings can be counted.
 */
#include "engine/localization/Localization.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/localization/Csv.h"
#include "engine/localization/Localize.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include <algorithm>
#include <regex>
#include <set>

using Engine::Localization;

namespace {

TEST(LocalizationCsv, QuotingAsSpreadsheetsWriteIt) {
  using Rows = std::vector<Engine::Csv::Row>;
  struct Case {
    const char* what;
    std::string text;
    Rows rows;
  };
  // A quote has a special meaning just at the start of a field, so 5" putt keeps its mark. Inside
  // quotes a line break is data and stays as written, CRLF included; outside it ends the record.
  // The byte-order mark has to go, or the first header would not equal Key.
  const Case cases[] = {
      {"plain", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
      {"CRLF and no final break", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"comma inside quotes", "k,\"one, two\"\n", {{"k", "one, two"}}},
      {"doubled quotes", "k,\"say \"\"hi\"\"\"\n", {{"k", "say \"hi\""}}},
      {"line breaks inside quotes",
       "k,\"line 1\nline 2\r\nline 3\"\nnext,x\n",
       {{"k", "line 1\nline 2\r\nline 3"}, {"next", "x"}}},
      {"empty fields", "k,,\"\",z\n", {{"k", "", "", "z"}}},
      {"blank lines are no records", "a\n\n\r\nb\n", {{"a"}, {"b"}}},
      {"byte-order mark", "\xEF\xBB\xBFKey,English\n", {{"Key", "English"}}},
      {"UTF-8 passes through", "k,\"パーフェクト！, ¡sí!\"\n", {{"k", "パーフェクト！, ¡sí!"}}},
      {"stray quote in a bare field", "k,5\" putt\n", {{"k", "5\" putt"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::Csv::Table t = Engine::Csv::Parse(c.text);
    EXPECT_EQ(t.error, "");
    EXPECT_EQ(t.rows, c.rows);
  }
}

TEST(LocalizationCsv, UnclosedQuoteIsReportedAndEarlierRowsKept) {
  Engine::Csv::Table t = Engine::Csv::Parse("a,b\nc,\"never\nclosed\n");
  EXPECT_NE(t.error.find("line 2"), std::string::npos) << t.error;
  EXPECT_EQ(t.rows, (std::vector<Engine::Csv::Row>{{"a", "b"}}));
}

// Collects what the game logs while a test runs.
class LogCapture final {
public:
  // The sink keeps the last 256 messages, so a test that logs more would lose its oldest ones from
  // the count. It hangs on the shared logger and hears messages from construction on, so it must
  // be created before the calls it watches.
  LogCapture() : m_sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
    Engine::Log::Logger().sinks().push_back(m_sink);
  }
  // Takes out just this sink, found by pointer, and leaves the logger's others in place. Without
  // it each test would leave one more sink behind.
  ~LogCapture() {
    auto& sinks = Engine::Log::Logger().sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), m_sink), sinks.end());
  }
  // Counts messages, not occurrences: a line that holds the text twice adds 1.
  int Count(const std::string& needle) const {
    int n = 0;
    for (const std::string& line : m_sink->last_formatted())
      n += line.find(needle) != std::string::npos;
    return n;
  }

private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> m_sink;
};

// greeting has no Japanese text and blank has no text at all. The French travel text leaves out
// the days parameter that the English one has. Several tests depend on these gaps, so fill them
// with care.
const char* const SmallTable = "Key,English,French,Japanese\r\n"
                               "yes,Yes,Oui,はい\r\n"
                               "greeting,\"Hello, {[player]}!\",\"Bonjour, {[player]} !\",\r\n"
                               "travel,Fly to {[new_planet]} in {[days]} days,Vers {[new_planet]},{[new_planet]}へ\r\n"
                               "blank,,,\r\n";

class LocalizationTable : public ::testing::Test {
protected:
  // A fatal failure here keeps the test body from running on an empty table. Each test gets its
  // own loc, which starts in English.
  void SetUp() override { ASSERT_TRUE(loc.LoadCsv(SmallTable, "test table")); }
  Localization loc;
};

TEST_F(LocalizationTable, TermsInTheCurrentLanguage) {
  EXPECT_EQ(loc.languages(), (std::vector<std::string>{"English", "French", "Japanese"}));
  EXPECT_EQ(loc.currentLanguage(), "English");
  EXPECT_EQ(loc.GetTerm("yes"), "Yes");
  EXPECT_TRUE(loc.SetCurrentLanguage("Japanese"));
  EXPECT_EQ(loc.GetTerm("yes"), "はい");
  EXPECT_EQ(loc.GetTranslation("yes", "French"), "Oui");
  // Asking for a translation in an unknown language gives nothing, whereas setting one as current
  // falls back to English.
  EXPECT_EQ(loc.GetTranslation("yes", "Klingon"), std::nullopt);
}

TEST_F(LocalizationTable, UnknownLanguageFallsBackToEnglish) {
  // Starting from French makes the fallback visible; from the initial English it would look like
  // no change.
  ASSERT_TRUE(loc.SetCurrentLanguage("French"));
  LogCapture log;
  // The result is false although the current language does change, to English.
  EXPECT_FALSE(loc.SetCurrentLanguage("Klingon"));
  EXPECT_EQ(loc.currentLanguage(), "English");
  EXPECT_EQ(loc.GetTerm("yes"), "Yes");
  EXPECT_EQ(log.Count("Klingon"), 1);
  EXPECT_FALSE(loc.HasLanguage("Klingon"));
  EXPECT_FALSE(loc.HasLanguage("english")) << "names are exact";
}

TEST_F(LocalizationTable, MissingTermShowsItsKeyAndIsLoggedOnce) {
  LogCapture log;
  EXPECT_EQ(loc.GetTerm("mission_orbit"), "mission_orbit");
  EXPECT_EQ(loc.GetTerm("mission_orbit"), "mission_orbit");
  EXPECT_EQ(loc.TryGetTerm("mission_orbit"), std::nullopt);
  // Three lookups of the same missing key, two by GetTerm and one by TryGetTerm, leave a single
  // message. TryGetTerm gives nullopt where GetTerm gives the key.
  EXPECT_EQ(log.Count("'mission_orbit'"), 1);
  EXPECT_FALSE(loc.HasTerm("mission_orbit"));
  // A term whose every cell is empty is as good as missing.
  EXPECT_EQ(loc.GetTerm("blank"), "blank");
}

TEST_F(LocalizationTable, EmptyTranslationShowsTheEnglishText) {
  loc.SetCurrentLanguage("Japanese");
  EXPECT_EQ(loc.GetTerm("greeting"), "Hello, {[player]}!");
}

TEST_F(LocalizationTable, LanguageChangeIsAnnouncedOnlyWhenItChanges) {
  std::vector<std::string> heard;
  loc.onLanguageChanged.Subscribe([&heard](const std::string& l) { heard.push_back(l); });
  loc.SetCurrentLanguage("French");
  loc.SetCurrentLanguage("French");
  loc.SetCurrentLanguage("Klingon"); // becomes English
  loc.SetCurrentLanguage("English");
  // Four calls give two announcements. The repeated French is silent, Klingon is announced as the
  // English it becomes, and the last call then finds English already set.
  EXPECT_EQ(heard, (std::vector<std::string>{"French", "English"}));
}

TEST_F(LocalizationTable, ParametersAreAnsweredByTheFirstProviderThatKnowsThem) {
  // Providers are asked in the order they were registered, and nullopt passes the question on. The
  // returned handle is what removes this one later.
  auto planets = loc.RegisterParameterProvider([](const std::string& name) -> std::optional<std::string> {
    if (name == "new_planet") return "Lagoon";
    return std::nullopt;
  });
  loc.RegisterParameterProvider([](const std::string& name) -> std::optional<std::string> {
    if (name == "new_planet") return "never asked";
    if (name == "player") return "{[new_planet]}"; // inserted as is, not filled in again
    return std::nullopt;
  });
  EXPECT_EQ(loc.GetTerm("travel"), "Fly to Lagoon in {[days]} days") << "unknown parameters stay";
  EXPECT_EQ(loc.GetTerm("greeting"), "Hello, {[new_planet]}!");
  loc.SetCurrentLanguage("French");
  EXPECT_EQ(loc.GetTerm("travel"), "Vers Lagoon");
  loc.UnregisterParameterProvider(planets);
  // With the first provider gone, the second one's answer for new_planet comes through, so the
  // lookup follows the current list of providers and keeps no earlier result.
  EXPECT_EQ(loc.GetTerm("travel"), "Vers never asked");
  // The opening mark without its end is left as text and does not spoil the parameter before it.
  EXPECT_EQ(loc.ApplyParameters("{[player]} {[unclosed"), "{[new_planet]} {[unclosed");
  EXPECT_EQ(loc.GetTranslation("travel", "French"), "Vers {[new_planet]}") << "raw text untouched";
}

TEST(LocalizationLoad, UnusableTablesAreRefused) {
  // In turn: no header at all, a first column not called Key, and a header that names no language.
  const char* tables[] = {"", "Term,English\nyes,Yes\n", "Key\nyes\n"};
  for (const char* text : tables) {
    SCOPED_TRACE(text);
    Localization loc;
    EXPECT_FALSE(loc.LoadCsv(text));
    EXPECT_EQ(loc.GetTerm("yes"), "yes");
    EXPECT_FALSE(loc.SetCurrentLanguage("English")) << "no language is known";
  }
}

TEST(LocalizationLoad, ReloadWithoutTheCurrentLanguageGoesBackToEnglish) {
  Localization loc;
  ASSERT_TRUE(loc.LoadCsv(SmallTable));
  loc.SetCurrentLanguage("Japanese");
  std::string heard;
  loc.onLanguageChanged.Subscribe([&heard](const std::string& l) { heard = l; });
  // The new table replaces the old list of languages. Japanese is gone, so the current language
  // moves to English, and listeners hear of it as of a change made by hand.
  ASSERT_TRUE(loc.LoadCsv("Key,English,German\nyes,Yes,Ja\n"));
  EXPECT_EQ(loc.currentLanguage(), "English");
  EXPECT_EQ(heard, "English");
}

TEST(LocalizationLoad, ChosenLanguageOutlivesTheRun) {
  Engine::Preferences prefs; // stands for the preferences file between two runs
  {
    // The block ends the first object before the second starts, so prefs is the one thing that
    // carries the choice over. It is declared first and outlives the objects that are given its
    // address.
    Localization first;
    ASSERT_TRUE(first.LoadCsv(SmallTable));
    first.KeepLanguageIn(&prefs, "French"); // nothing saved yet: the system's language
    EXPECT_EQ(first.currentLanguage(), "French");
    first.SetCurrentLanguage("Japanese");
  }
  Localization second;
  ASSERT_TRUE(second.LoadCsv(SmallTable));
  second.KeepLanguageIn(&prefs, "French");
  // The saved choice wins over the suggested French.
  EXPECT_EQ(second.currentLanguage(), "Japanese");

  prefs.SetString(Localization::LanguagePreferenceKey, "Klingon");
  Localization third;
  ASSERT_TRUE(third.LoadCsv(SmallTable));
  third.KeepLanguageIn(&prefs, "Swahili");
  // Neither the saved Klingon nor the suggested Swahili is in the table, which leaves English.
  EXPECT_EQ(third.currentLanguage(), "English");
  // A null store ends the saving: the French set next must not reach prefs.
  third.KeepLanguageIn(nullptr);
  third.SetCurrentLanguage("French");
  EXPECT_NE(prefs.GetString(Localization::LanguagePreferenceKey), "French") << "no longer saved";
}

// The game's own table: every term in all seven languages, with the same placeholders in each.
TEST(LocalizationGameTable, CompleteInEveryLanguage) {
  Engine::ResourceStore store({QUILLO_SOURCE_ASSETS});
  Localization loc;
  ASSERT_TRUE(loc.LoadFromResources(store));
  EXPECT_EQ(loc.languages(),
            (std::vector<std::string>{"English", "French", "German", "Italian", "Spanish", "Portuguese", "Japanese"}));
  // Matches named parameters such as {[player]} and numbered ones such as {0}.
  const std::regex placeholder(R"(\{\[[^\]]*\]\}|\{[0-9]+\})");
  auto placeholders = [&](const std::string& text) {
    // Word order differs between languages, so the order of placeholders is ignored, but their
    // number counts: a text with {0} twice does not match one that has it once.
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
      found.insert(it->str());
    return found;
  };
  for (const std::string& key : loc.TermKeys()) {
    SCOPED_TRACE(key);
    // A missing translation becomes an empty string, so it shows up as a failed check below and
    // the loop goes on to the next key.
    std::string english = loc.GetTranslation(key, "English").value_or("");
    for (const std::string& language : loc.languages()) {
      std::string text = loc.GetTranslation(key, language).value_or("");
      EXPECT_FALSE(text.empty()) << language;
      EXPECT_EQ(placeholders(text), placeholders(english)) << language << ": " << text;
    }
  }
  // Keys are matched letter for letter, so the spellings here must stay as they are in the table.
  // The two forms of the distance unit key are separate terms, and both must exist.
  const char* used[] = {"distance_unit_abreviation",
                        "distance_unit_abrevation",
                        "offline_earnings",
                        "notification_content",
                        "ad_loading",
                        "travelling_loading",
                        "strength_upgrade_tooltip",
                        "speed_upgrade_tooltip",
                        "bounce_upgrade_tooltip",
                        "mission_orbit",
                        "mission_planet_ended",
                        "mission_new_planet",
                        "mission_new_golfer",
                        "mission_orbit_clubhouse",
                        "ready",
                        "birdie",
                        "eagle",
                        "albatros",
                        "scored_birdie",
                        "scored_eagle",
                        "scored_albatros",
                        "on_fairway",
                        "on_bunker",
                        "on_obstacle",
                        "on_green",
                        "new_character",
                        "new_planet",
                        "yes",
                        "no",
                        "perfect",
                        "great",
                        "cool"};
  for (const char* key : used)
    EXPECT_TRUE(loc.HasTerm(key)) << key;
}

TEST(LocalizationLocalize, TextFollowsTheLanguageWhileShown) {
  Engine::Testing::HeadlessDriver driver;
  driver.RegisterScene("Test", [](Engine::Scene&) {});
  ASSERT_TRUE(driver.LoadScene("Test"));
  Localization loc;
  ASSERT_TRUE(loc.LoadCsv(SmallTable));

  std::vector<std::string> written;
  Engine::GameObject& label = driver.scene().CreateObject("Label");
  // The component works through references to written and loc. Both are declared after driver and
  // so are destroyed before it; the Destroy call further down ends the component while they still
  // exist.
  auto& localize = label.AddComponent<Engine::Localize>(
      "yes", [&written](const std::string& s) { written.push_back(s); }, &loc);
  driver.Frames(1);
  EXPECT_EQ(written, std::vector<std::string>{"Yes"}) << "written when shown";

  loc.SetCurrentLanguage("French");
  // A change of language is written at once, with no frame in between.
  EXPECT_EQ(written.back(), "Oui");

  label.SetActive(false);
  driver.Frames(1);
  // The count is taken after the frame that follows hiding, so what is compared is the effect of
  // the language change alone.
  std::size_t before = written.size();
  loc.SetCurrentLanguage("Japanese");
  EXPECT_EQ(written.size(), before) << "a hidden text is not rewritten";
  label.SetActive(true);
  driver.Frames(1);
  EXPECT_EQ(written.back(), "はい") << "caught up when shown again";

  // A new term is also written at once, and an unknown one shows its key.
  localize.SetTerm("nope");
  EXPECT_EQ(written.back(), "nope");

  Engine::GameObject::Destroy(&label);
  driver.Frames(1);
  before = written.size();
  loc.SetCurrentLanguage("English");
  EXPECT_EQ(written.size(), before) << "no calls after the component is gone";
}

} // namespace
