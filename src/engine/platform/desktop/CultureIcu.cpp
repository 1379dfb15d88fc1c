// The desktop's culture: ICU answers every question.
#include "engine/platform/Culture.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Engine::Culture {
namespace {

std::string Utf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

// Accepts both "fr-CA" and the system's "fr_CA.UTF-8": the encoding or modifier after '.' or '@'
// is cut and hyphens become underscores, so both give "fr_CA".
icu::Locale ToLocale(const std::string& name) {
  std::string id = name.substr(0, name.find_first_of(".@"));
  for (char& c : id)
    if (c == '-') c = '_';
  return icu::Locale(id.c_str());
}

} // namespace

// The symbols and the grouping rule are asked for separately; where one request fails, its fields
// keep the defaults of NumberSymbols and the other can still succeed.
NumberSymbols SymbolsFor(const std::string& localeName) {
  NumberSymbols s;
  icu::Locale locale = ToLocale(localeName);
  s.locale = locale.getName();
  UErrorCode status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(locale, status);
  if (U_SUCCESS(status)) {
    s.decimal = Utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
    s.group = Utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
  }
  // ICU calls return at once when handed a failed status, so an earlier failure must be cleared
  // first.
  status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(locale, status));
  if (U_SUCCESS(status)) {
    // The minimum grouping is known to DecimalFormat only, hence the cast. With a minimum of 2,
    // 1234 stays unseparated while 12345 is grouped.
    if (auto* decimal = dynamic_cast<icu::DecimalFormat*>(format.get()))
      s.minimumGroupingDigits = std::max(1, decimal->getMinimumGroupingDigits());
  }
  return s;
}

std::string DefaultLocale() { return icu::Locale::getDefault().getName(); }

std::vector<std::pair<std::string, std::string>> SpecificCultures() {
  std::vector<std::pair<std::string, std::string>> out;
  int32_t count = 0;
  const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
  for (int32_t i = 0; i < count; ++i) {
    const icu::Locale& l = locales[i];
    // Keeps locales that name a country and no variant: "fr_CA" stays, plain "fr" is skipped.
    if (!*l.getCountry() || *l.getVariant()) continue;
    icu::UnicodeString name;
    l.getDisplayName(icu::Locale::getEnglish(), name);
    std::string id = l.getName();
    // Listed with hyphens, as "fr-CA"; ToLocale turns them back when the name is used.
    std::replace(id.begin(), id.end(), '_', '-');
    out.emplace_back(std::move(id), Utf8(name));
  }
  return out;
}

std::string EnglishLanguageName(const std::string& code) {
  std::string base = code.substr(0, code.find_first_of(".@"));
  for (char& c : base)
    if (c == '-') c = '_';
  // "C.UTF-8" has been cut to "C" by now. These names stand for no language, and the empty result
  // lets SystemLanguage try its next source.
  if (base.empty() || base == "C" || base == "POSIX") return {};
  icu::Locale locale(base.c_str());
  icu::UnicodeString name;
  locale.getDisplayLanguage(icu::Locale::getEnglish(), name);
  std::string out = Utf8(name);
  // ICU echoes an unknown code back; that is no language name.
  if (out.empty() || out == locale.getLanguage()) return {};
  return out;
}

std::string FormatGrouped(double value, int decimals, const std::string& localeName) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(ToLocale(localeName), status));
  // The fallback ignores both the locale and the decimals asked for: to_string writes six decimals
  // and no separators.
  if (U_FAILURE(status) || !format) return std::to_string(value);
  // Equal minimum and maximum fix the number of decimals: 1234.5 with 2 decimals reads "1,234.50"
  // in US English.
  format->setMinimumFractionDigits(decimals);
  format->setMaximumFractionDigits(decimals);
  format->setGroupingUsed(true);
  icu::UnicodeString text;
  format->format(value, text);
  return Utf8(text);
}

// Tries the locale's own date styles in turn and returns seconds since 1970 from the first that
// matches the whole text, or nullopt when none does.
std::optional<std::int64_t> ParseLocalDateTime(const std::string& localeName, const std::string& text) {
  icu::Locale locale = ToLocale(localeName);
  icu::UnicodeString input = icu::UnicodeString::fromUTF8(text).trim();
  struct Style {
    icu::DateFormat::EStyle date, time;
  };
  // Tried in this order: short date with seconds, short date without, medium date with seconds,
  // then a short date alone, which reads as midnight.
  const Style styles[] = {{icu::DateFormat::kShort, icu::DateFormat::kMedium},
                          {icu::DateFormat::kShort, icu::DateFormat::kShort},
                          {icu::DateFormat::kMedium, icu::DateFormat::kMedium},
                          {icu::DateFormat::kShort, icu::DateFormat::kNone}};
  for (const Style& style : styles) {
    std::unique_ptr<icu::DateFormat> format(
        style.time == icu::DateFormat::kNone ? icu::DateFormat::createDateInstance(style.date, locale)
                                             : icu::DateFormat::createDateTimeInstance(style.date, style.time, locale));
    if (!format) continue;
    // Read the wall-clock fields as they are: our local seconds are the reading taken as UTC.
    format->adoptTimeZone(icu::TimeZone::createTimeZone("Etc/UTC"));
    // A lenient parse would roll an impossible date such as 30 February into March; strict parsing
    // refuses it.
    format->setLenient(false);
    icu::ParsePosition position(0);
    UDate date = format->parse(input, position);
    // A parse can succeed on the front of the text alone. Requiring the end to be reached keeps a
    // date-only style from accepting a text whose time it did not read.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) continue;
    // ICU counts milliseconds. Rounding down keeps times before 1970 in the right second: -1500
    // gives -2, where a plain cast would give -1.
    return static_cast<std::int64_t>(std::floor(date / 1000.0));
  }
  return std::nullopt;
}

} // namespace Engine::Culture
