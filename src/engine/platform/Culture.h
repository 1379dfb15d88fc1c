#pragma once
// The player's culture as the system knows it: number separators, the default locale, language names and
// local date readings. On the desktop ICU answers; in a browser a table of the game's seven cultures does
// (engine/localization/CultureTable.h), checked against ICU by the native tests.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Culture {

struct NumberSymbols {
  std::string locale;            // canonical name, "fr_FR"
  std::string decimal = ".";     // UTF-8
  std::string group = ",";       // UTF-8 (French groups with a narrow no-break space)
  int minimumGroupingDigits = 1; // 2: a four-digit whole part stays ungrouped ("1234" in Spanish)
};

// "fr-FR", "de_DE", "en"...; unknown names get the root conventions ("." and ",").
NumberSymbols SymbolsFor(const std::string& localeName);
// The system's locale name ("en_US").
std::string DefaultLocale();
// A language code ("fr", "pt_BR", "ja-JP.UTF-8") as an English language name ("French"); empty when unknown.
std::string EnglishLanguageName(const std::string& code);
// Every specific culture the platform knows (a language with a country, no variant) as ("fr-FR", its English
// display name, like "French (France)"), in the platform's own order.
std::vector<std::pair<std::string, std::string>> SpecificCultures();
// `value` with `decimals` digits after the separator and the locale's grouping: "1 234 567,9" in French.
std::string FormatGrouped(double value, int decimals, const std::string& localeName);
// A date and time in the locale's short forms, read strictly; local seconds since 1970 (the wall-clock
// reading taken as if it were UTC).
std::optional<std::int64_t> ParseLocalDateTime(const std::string& localeName, const std::string& text);

} // namespace Engine::Culture
