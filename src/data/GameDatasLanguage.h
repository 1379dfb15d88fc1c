#pragma once
// The languages the game is translated into. The numbers are stored in the preferences and the names are how
// the localisation knows each language, so neither may change.
#include <optional>
#include <string_view>

namespace Quillo::Types {

enum class Language : int {
  English = 0,
  French = 1,
  German = 2,
  Italian = 3,
  Spanish = 4,
  Portuguese = 5,
  Japanese = 6
};

constexpr std::string_view LanguageName(Language language) {
  switch (language) {
  case Language::English:
    return "English";
  case Language::French:
    return "French";
  case Language::German:
    return "German";
  case Language::Italian:
    return "Italian";
  case Language::Spanish:
    return "Spanish";
  case Language::Portuguese:
    return "Portuguese";
  case Language::Japanese:
    return "Japanese";
  }
  return {};
}

constexpr std::optional<Language> LanguageFromName(std::string_view name) {
  for (int i = 0; i <= static_cast<int>(Language::Japanese); ++i) {
    if (LanguageName(static_cast<Language>(i)) == name) return static_cast<Language>(i);
  }
  return std::nullopt;
}

} // namespace Quillo::Types
