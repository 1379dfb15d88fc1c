/*
 * Loads a table of texts, one row per key and one column per language, and answers lookups in the
 * current language. The shared instance reads its table at the first call that needs it. LoadCsv
 * builds the new table aside and puts it in place once the header is accepted, so a refused text
 * leaves the earlier terms in use. GetTerm and TryGetTerm share Lookup, which falls back to the
 * default language, and then fill in parameters from the registered providers. A language change
 * is saved first, if a store is set, and announced afterwards.
 */
#include "engine/localization/Localization.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/localization/Csv.h"
#include "engine/platform/Preferences.h"

#include <algorithm>

namespace Engine {
namespace {

int IndexOf(const std::vector<std::string>& list, const std::string& name) {
  auto it = std::find(list.begin(), list.end(), name);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

} // namespace

Localization& Localization::Shared() {
  static Localization instance = [] {
    Localization l;
    l.m_autoLoad = true;
    return l;
  }();
  return instance;
}

void Localization::EnsureLoaded() {
  if (m_loaded || !m_autoLoad) return;
  m_autoLoad = false; // once, whatever the outcome: a missing table is reported once, not per text
  LoadFromResources(ResourceStore::Shared());
}

bool Localization::LoadFromResources(ResourceStore& store) {
  std::optional<std::string> text = store.ReadText(TableFile);
  if (!text) {
    Log::Error("localization", "no term table '{}'; every text will show its key", TableFile);
    return false;
  }
  return LoadCsv(*text, TableFile);
}

bool Localization::LoadCsv(const std::string& csvText, const std::string& source) {
  // A table given directly rules out the automatic load from now on, even if this text is refused
  // below.
  m_autoLoad = false;
  Csv::Table table = Csv::Parse(csvText);
  if (!table.error.empty()) Log::Error("localization", "{}: {}; the rows before it are used", source, table.error);
  if (table.rows.empty() || table.rows.front().empty() || table.rows.front().front() != "Key" ||
      table.rows.front().size() < 2) {
    Log::Error("localization", "{}: the first row must be \"Key\" followed by the language names", source);
    return false;
  }
  std::vector<std::string> languages(table.rows.front().begin() + 1, table.rows.front().end());
  std::map<std::string, std::vector<std::string>> terms;
  for (std::size_t r = 1; r < table.rows.size(); ++r) {
    Csv::Row& row = table.rows[r];
    if (row.front().empty()) {
      Log::Warn("localization", "{}: record {} has no key; skipped", source, r + 1);
      continue;
    }
    if (row.size() > languages.size() + 1)
      Log::Warn("localization", "{}: term '{}' has more cells than languages; the extra ones are ignored", source,
                row.front());
    // Short rows are filled with empty cells so that each term has exactly one cell per language;
    // the lookups index without a bounds check. Under Key, English, French the row "ok,OK" becomes
    // {"OK", ""}.
    row.resize(languages.size() + 1);
    std::string key = row.front();
    if (terms.count(key)) Log::Warn("localization", "{}: term '{}' appears twice; the later one is used", source, key);
    terms[key] = std::vector<std::string>(row.begin() + 1, row.end());
  }
  m_languages = std::move(languages);
  m_terms = std::move(terms);
  // Gaps in the new table are reported afresh, even for keys already reported.
  m_reportedMissing.clear();
  m_loaded = true;
  Log::Info("localization", "{} terms in {} languages from {}", m_terms.size(), m_languages.size(), source);
  // m_loaded is set by now, so HasLanguage does not start another load. The event is raised only
  // if the current language has to change, not for the new texts as such.
  if (!HasLanguage(m_current)) SetCurrentLanguage(DefaultLanguage);
  return true;
}

const std::vector<std::string>& Localization::languages() const {
  // A const reader may be the first to need the table, so the deferred load can start from here
  // too.
  const_cast<Localization*>(this)->EnsureLoaded();
  return m_languages;
}

bool Localization::HasLanguage(const std::string& name) const { return IndexOf(languages(), name) >= 0; }

const std::string& Localization::currentLanguage() const { return m_current; }

bool Localization::SetCurrentLanguage(const std::string& name) {
  EnsureLoaded();
  std::string chosen = name;
  bool known = HasLanguage(name);
  if (!known) {
    Log::Warn("localization", "no language '{}'; using {}", name, DefaultLanguage);
    chosen = DefaultLanguage;
  }
  if (chosen != m_current) {
    m_current = chosen;
    Log::Info("localization", "language: {}", m_current);
    if (m_languageStore) {
      m_languageStore->SetString(LanguagePreferenceKey, m_current);
      m_languageStore->Save();
    }
    // Comes last, so that handlers already see the new language through currentLanguage and find
    // it saved.
    onLanguageChanged.Raise(m_current);
  }
  return known;
}

void Localization::KeepLanguageIn(Preferences* prefs, const std::string& fallback) {
  // The store is detached until the end so that SetCurrentLanguage does not write the starting
  // choice back: a fallback is not saved, only later changes are. prefs is not owned and must stay
  // alive until this is called again with another store or null.
  m_languageStore = nullptr;
  if (!prefs) return;
  std::string saved = prefs->GetString(LanguagePreferenceKey);
  if (saved.empty() || !HasLanguage(saved)) {
    if (!saved.empty()) Log::Warn("localization", "the saved language '{}' is not in the table", saved);
    saved = HasLanguage(fallback) ? fallback : DefaultLanguage;
  }
  SetCurrentLanguage(saved);
  m_languageStore = prefs;
}

bool Localization::HasTerm(const std::string& key) const {
  const_cast<Localization*>(this)->EnsureLoaded();
  return m_terms.count(key) != 0;
}

std::optional<std::string> Localization::GetTranslation(const std::string& key, const std::string& language) const {
  const_cast<Localization*>(this)->EnsureLoaded();
  auto term = m_terms.find(key);
  int column = IndexOf(m_languages, language);
  // A known key with an empty cell gives an empty string here, unlike in Lookup, which treats it
  // as missing. Neither the fallback language nor parameters are applied.
  if (term == m_terms.end() || column < 0) return std::nullopt;
  return term->second[static_cast<std::size_t>(column)];
}

std::optional<std::string> Localization::Lookup(const std::string& key) {
  EnsureLoaded();
  auto term = m_terms.find(key);
  if (term != m_terms.end()) {
    int column = IndexOf(m_languages, m_current);
    if (column >= 0 && !term->second[static_cast<std::size_t>(column)].empty())
      return term->second[static_cast<std::size_t>(column)];
    int english = IndexOf(m_languages, DefaultLanguage);
    if (english >= 0 && !term->second[static_cast<std::size_t>(english)].empty()) {
      // insert reports true only the first time, so a key is logged once per table, whichever
      // languages are chosen later.
      if (m_reportedMissing.insert(key).second)
        Log::Warn("localization", "term '{}' has no {} text; showing the English one", key, m_current);
      return term->second[static_cast<std::size_t>(english)];
    }
  }
  if (m_reportedMissing.insert(key).second) Log::Warn("localization", "no text for the term '{}'", key);
  return std::nullopt;
}

std::string Localization::GetTerm(const std::string& key) {
  std::optional<std::string> text = Lookup(key);
  return text ? ApplyParameters(*text) : key;
}

std::optional<std::string> Localization::TryGetTerm(const std::string& key) {
  std::optional<std::string> text = Lookup(key);
  if (!text) return std::nullopt;
  return ApplyParameters(*text);
}

std::vector<std::string> Localization::TermKeys() const {
  const_cast<Localization*>(this)->EnsureLoaded();
  std::vector<std::string> keys;
  for (const auto& entry : m_terms)
    keys.push_back(entry.first);
  return keys;
}

std::string Localization::ApplyParameters(const std::string& text) const {
  if (text.find("{[") == std::string::npos || m_providers.empty()) return text;
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t open = text.find("{[", pos);
    std::size_t close = open == std::string::npos ? std::string::npos : text.find("]}", open + 2);
    if (close == std::string::npos) {
      out.append(text, pos, std::string::npos);
      break;
    }
    out.append(text, pos, open - pos);
    // In "Hi {[NAME]}!" open is 3 and close is 9, so the name is the 4 characters from 5 on, and
    // scanning resumes at 11.
    std::string name = text.substr(open + 2, close - open - 2);
    std::optional<std::string> value;
    // A copy: a provider may register or unregister others while it answers.
    auto providers = m_providers;
    // Providers are asked in order of registration and the first answer wins; if none has one, the
    // placeholder stays in the text as written.
    for (const auto& entry : providers) {
      if ((value = entry.second(name))) break;
    }
    if (value)
      out += *value;
    else
      out.append(text, open, close + 2 - open);
    // The inserted value is not scanned again, so a placeholder inside it stays as plain text and
    // cannot cause a loop.
    pos = close + 2;
  }
  return out;
}

Localization::ProviderHandle Localization::RegisterParameterProvider(ParameterProvider provider) {
  // Handles only count up, so one that was unregistered does not match a provider added later.
  ProviderHandle handle = ++m_nextProvider;
  m_providers.emplace_back(handle, std::move(provider));
  return handle;
}

void Localization::UnregisterParameterProvider(ProviderHandle handle) {
  m_providers.erase(std::remove_if(m_providers.begin(), m_providers.end(),
                                   [handle](const auto& entry) { return entry.first == handle; }),
                    m_providers.end());
}

} // namespace Engine
