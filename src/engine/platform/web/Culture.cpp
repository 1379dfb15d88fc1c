// The browser's culture: no ICU in the page, so the table of the game's seven cultures answers, and the
// language comes from the browser's own list (navigator.languages, through SDL).
#include "engine/platform/Culture.h"
#include "engine/localization/CultureTable.h"

#include <SDL.h>

namespace Engine::Culture {
namespace {

std::string Canonical(const std::string& name) {
  std::string id = name.substr(0, name.find_first_of(".@"));
  for (char& c : id)
    if (c == '-') c = '_';
  return id;
}

} // namespace

NumberSymbols SymbolsFor(const std::string& localeName) {
  if (auto found = CultureTable::Find(localeName)) return *found;
  NumberSymbols root;
  root.locale = Canonical(localeName);
  return root;
}

std::string DefaultLocale() {
  std::string found = "en_US";
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    if (locales[0].language) {
      found = locales[0].language;
      if (locales[0].country) found += std::string("_") + locales[0].country;
    }
    SDL_free(locales);
  }
  return found;
}

std::string EnglishLanguageName(const std::string& code) { return CultureTable::EnglishName(code); }

// Only the seven cultures of the table: their language's English name is what a culture is matched by.
std::vector<std::pair<std::string, std::string>> SpecificCultures() {
  std::vector<std::pair<std::string, std::string>> out;
  int count = 0;
  const char* const* locales = CultureTable::Locales(count);
  for (int i = 0; i < count; ++i) {
    std::string id = locales[i];
    for (char& c : id)
      if (c == '_') c = '-';
    out.emplace_back(id, CultureTable::EnglishName(id.substr(0, id.find('-'))));
  }
  return out;
}

std::string FormatGrouped(double value, int decimals, const std::string& localeName) {
  return CultureTable::FormatGrouped(value, decimals, SymbolsFor(localeName));
}

std::optional<std::int64_t> ParseLocalDateTime(const std::string& localeName, const std::string& text) {
  return CultureTable::ParseShortDateTime(localeName, text);
}

} // namespace Engine::Culture
