#pragma once
// Number conventions of the game's seven cultures written down, for builds without ICU (the browser). The
// native tests compare every entry and the formatted values the game shows with ICU's answers.
#include "engine/platform/Culture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::CultureTable {

// The entry for a locale name ("fr-FR", "fr_FR", "fr", "pt-BR.UTF-8"): its language decides; nullopt when
// the language is none of the seven.
std::optional<Culture::NumberSymbols> Find(std::string_view localeName);
// The English name of one of the seven languages by its code ("ja" -> "Japanese"); empty for others.
std::string EnglishName(std::string_view languageCode);
// Every locale the table knows, in the order of the localisation's columns.
const char* const* Locales(int& count);
// A date and time in the locale's short numeric forms, as ICU writes them: day, month and year in the
// language's order ("31/05/2024", "31.05.24", "5/31/24", "2024/05/31"), then optionally a time "14:03[:07]"
// or "2:03:07 PM" after a space or ", ". Local seconds since 1970; nullopt when it is no such date.
std::optional<std::int64_t> ParseShortDateTime(std::string_view localeName, const std::string& text);
// `value` rounded half away from zero to `decimals` digits, grouped by threes with the given symbols.
std::string FormatGrouped(double value, int decimals, const Culture::NumberSymbols& symbols);

} // namespace Engine::CultureTable
