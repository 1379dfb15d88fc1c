#pragma once
// Every text the player reads, by term key, in the chosen language. The terms live in one table
// (assets/localization/terms.csv: a "Key" column, then one column per language, named in English).
//
// A term may name text parameters as {[name]}; registered providers answer them when the term is read (the
// world the player is leaving, the next world, the distance unit), and a parameter no provider answers stays
// as written. Format placeholders such as {0} are left for the caller.
//
// A missing term reads as its key (logged once per key), an empty translation as the English one, and an
// unknown language as English: a gap in the table shows up on screen instead of breaking it.
#include "engine/core/Event.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Engine {

class Preferences;
class ResourceStore;

class Localization final {
public:
  using ParameterProvider = std::function<std::optional<std::string>(const std::string& name)>;
  using ProviderHandle = std::uint64_t;

  static constexpr const char* DefaultLanguage = "English";
  static constexpr const char* TableFile = "localization/terms.csv";

  Localization() = default;

  // The game's table: loaded from the resource store the first time anything is asked.
  static Localization& Shared();

  // Replaces the table with the CSV text; false (logged) when its header is unusable. `source` names it in logs.
  bool LoadCsv(const std::string& csvText, const std::string& source = "terms");
  // Reads TableFile through the store; false (logged) when missing or unusable.
  bool LoadFromResources(ResourceStore& store);

  // Languages the table has, in column order ("English", "French", ...).
  const std::vector<std::string>& languages() const;
  bool HasLanguage(const std::string& name) const;
  const std::string& currentLanguage() const;
  // Makes `name` current; an unknown name selects English instead (logged) and returns false.
  // Raises onLanguageChanged when the current language actually changes.
  bool SetCurrentLanguage(const std::string& name);
  // Makes the player's choice of language outlive the run: selects the language saved in `prefs` (or
  // `fallback`, such as the system's language, when none is saved or it is unknown) and saves every later change
  // there at once. nullptr stops saving.
  void KeepLanguageIn(Preferences* prefs, const std::string& fallback = DefaultLanguage);
  static constexpr const char* LanguagePreferenceKey = "CurrentLanguage";

  bool HasTerm(const std::string& key) const;
  // The term in the current language with its parameters filled in; the key itself when there is no such term.
  std::string GetTerm(const std::string& key);
  // Like GetTerm, but says so instead of answering with the key (for texts that are written only if they exist).
  std::optional<std::string> TryGetTerm(const std::string& key);
  // The term in a given language, parameters untouched; nullopt when the term or language is unknown.
  std::optional<std::string> GetTranslation(const std::string& key, const std::string& language) const;
  std::vector<std::string> TermKeys() const; // sorted

  // Fills {[name]} parameters of any text. Values are inserted as they are, not scanned again.
  std::string ApplyParameters(const std::string& text) const;
  // Providers are asked in the order they were registered; the first that answers wins.
  ProviderHandle RegisterParameterProvider(ParameterProvider provider);
  void UnregisterParameterProvider(ProviderHandle handle);

  // Raised with the new language's name.
  Event<const std::string&> onLanguageChanged;

private:
  void EnsureLoaded();
  std::optional<std::string> Lookup(const std::string& key);

  std::vector<std::string> m_languages;
  std::map<std::string, std::vector<std::string>> m_terms; // key -> one text per language
  std::string m_current = DefaultLanguage;
  std::set<std::string> m_reportedMissing;
  std::vector<std::pair<ProviderHandle, ParameterProvider>> m_providers;
  ProviderHandle m_nextProvider = 0;
  Preferences* m_languageStore = nullptr;
  bool m_loaded = false;
  bool m_autoLoad = false; // the shared table loads itself on first use
};

} // namespace Engine
