// The browser build has no ICU: its table of the seven cultures must give the text the desktop's ICU gives.
#include "engine/localization/CultureTable.h"
#include "engine/platform/Culture.h"

#include <gtest/gtest.h>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

using namespace Engine;

namespace {

// Locales() fills count through its parameter, so the call must be finished before names + count
// is formed. The names are copied into strings, which lets the tests hand them straight to
// functions taking std::string.
std::vector<std::string> TableLocales() {
  int count = 0;
  const char* const* names = CultureTable::Locales(count);
  return std::vector<std::string>(names, names + count);
}

} // namespace

TEST(CultureTable, KnowsOneLocaleForEachLanguageOfTheLocalisation) {
  // The columns of assets/localization/terms.csv.
  for (const char* language : {"English", "French", "German", "Italian", "Spanish", "Portuguese", "Japanese"}) {
    // One match is enough: the flag does not count, so two locales for the same language would
    // pass too.
    bool found = false;
    for (const std::string& locale : TableLocales())
      found = found || CultureTable::EnglishName(locale) == language;
    EXPECT_TRUE(found) << language;
  }
  // The reverse direction: whatever locale the table lists, its English name must be the one ICU
  // gives.
  for (const std::string& locale : TableLocales())
    EXPECT_EQ(CultureTable::EnglishName(locale), Culture::EnglishLanguageName(locale)) << locale;
  // An unknown name is answered in two ways: EnglishName gives an empty string, Find gives no
  // entry.
  EXPECT_EQ(CultureTable::EnglishName("xx"), "");
  EXPECT_EQ(CultureTable::Find("xx-YY"), std::nullopt);
}

TEST(CultureTable, SeparatorsAreIcus) {
  for (const std::string& locale : TableLocales()) {
    auto table = CultureTable::Find(locale);
    // Must be an ASSERT, since the entry is dereferenced just below.
    ASSERT_TRUE(table) << locale;
    Culture::NumberSymbols icu = Culture::SymbolsFor(locale);
    EXPECT_EQ(table->locale, icu.locale);
    EXPECT_EQ(table->decimal, icu.decimal) << locale;
    EXPECT_EQ(table->group, icu.group) << locale;
  }
  // A name with only the language, or in another spelling, takes the language's entry.
  EXPECT_EQ(CultureTable::Find("fr")->locale, "fr_FR");
  // A hyphen, another region and an encoding suffix in one name: only the language part decides
  // which entry is taken.
  EXPECT_EQ(CultureTable::Find("de-AT.UTF-8")->decimal, ",");
  EXPECT_EQ(CultureTable::Find("pt-PT")->group, Culture::SymbolsFor("pt_PT").group);
}

// Some of the values worked out: 0.125 with two decimals is a tie and gives 0.12, 2.25 with one
// gives 2.2, while 1.5 with none gives 2. -0.04 loses its sign with no or one decimal but keeps it
// with two. -999999.5 with no decimals rounds to a million and so gains a group.
TEST(CultureTable, FormattedNumbersAreIcus) {
  // The kinds of values the screens show: coins, distances, prices, percentages, and the edges of grouping
  // and rounding (ties go to even as in ICU, a rounded-away minus sign disappears).
  const double values[] = {0,           7,          42.5,    999,   1000,  1234, 9999, 10000, 12345.678, 99999.95,
                           1234567.891, 2147483647, -1234.5, -0.04, 0.125, 2.25, 1e15, 0.5,   1.5,       -999999.5};
  for (const std::string& locale : TableLocales()) {
    // Dereferenced unchecked: the names come from the table's own list, and SeparatorsAreIcus
    // asserts that Find knows them.
    Culture::NumberSymbols symbols = *CultureTable::Find(locale);
    for (double v : values)
      for (int decimals : {0, 1, 2})
        EXPECT_EQ(CultureTable::FormatGrouped(v, decimals, symbols), Culture::FormatGrouped(v, decimals, locale))
            << locale << " " << v << " with " << decimals << " decimals";
  }
}

TEST(CultureTable, ReadsTheShortDatesIcuWrites) {
  const std::int64_t stamps[] = {1717164187 /* 2024-05-31 14:03:07 */, 0, 951782400 /* 2000-02-29 */,
                                 1704067199 /* 2023-12-31 23:59:59 */, 1704070800 /* 2024-01-01 01:00 */};
  for (const std::string& locale : TableLocales()) {
    icu::Locale icuLocale(locale.c_str());
    // The date style stays short; the two time styles differ in whether the text carries seconds.
    for (auto [date, time] : {std::pair{icu::DateFormat::kShort, icu::DateFormat::kMedium},
                              std::pair{icu::DateFormat::kShort, icu::DateFormat::kShort}}) {
      std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(date, time, icuLocale));
      ASSERT_TRUE(format);
      // The format takes ownership of the zone, so nothing deletes it here. Fixing UTC keeps the
      // text independent of the machine's own zone.
      format->adoptTimeZone(icu::TimeZone::createTimeZone("Etc/UTC"));
      for (std::int64_t t : stamps) {
        icu::UnicodeString text;
        // UDate counts milliseconds, the stamps count seconds.
        format->format(static_cast<UDate>(t) * 1000.0, text);
        std::string utf8;
        text.toUTF8String(utf8);
        // A short time has no seconds to read back, so the expected stamp is cut to its minute:
        // 1717164187 becomes 1717164180.
        const std::int64_t expected = time == icu::DateFormat::kShort ? t - t % 60 : t;
        EXPECT_EQ(CultureTable::ParseShortDateTime(locale, utf8), expected) << locale << " '" << utf8 << "'";
        EXPECT_EQ(Culture::ParseLocalDateTime(locale, utf8), expected) << locale << " '" << utf8 << "'";
      }
    }
  }
  // Text in the right layout is still refused when its values are impossible: February has no
  // 31st, and a twelve-hour clock has no 13.
  EXPECT_EQ(CultureTable::ParseShortDateTime("fr_FR", "31/02/2024 10:00:00"), std::nullopt);
  EXPECT_EQ(CultureTable::ParseShortDateTime("en_US", "5/31/24, 13:03 PM"), std::nullopt);
  EXPECT_EQ(CultureTable::ParseShortDateTime("de_DE", "not a date"), std::nullopt);
}
