/*
 * Answers from small fixed tables which number symbols a locale uses, and formats numbers and
 * reads short dates by hand. Find turns a locale name into a NumberSymbols value, which a caller
 * can hand to FormatGrouped; that function rounds and groups decimal digits held as text, not the
 * binary value. ParseShortDateTime does not use the tables: it takes the field order from the
 * language code alone and walks the text with one index that its helpers move forward. Nothing
 * here keeps state between calls.
 */
#include "engine/localization/CultureTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace Engine::CultureTable {
namespace {

struct Entry {
  const char* language;
  const char* region; // the region taken when a name gives only the language
  const char* englishName;
  const char* decimal;
  const char* group;
  int minimumGroupingDigits;
};

// As ICU 72 (CLDR 42) has them. French groups with U+202F (narrow no-break space), European Portuguese with
// U+00A0; Spanish and European Portuguese leave four-digit numbers ungrouped.
const Entry kEntries[] = {
    {"en", "US", "English", ".", ",", 1},  {"fr", "FR", "French", ",", "\xE2\x80\xAF", 1},
    {"de", "DE", "German", ",", ".", 1},   {"it", "IT", "Italian", ",", ".", 1},
    {"es", "ES", "Spanish", ",", ".", 1},  {"pt", "BR", "Portuguese", ",", ".", 1},
    {"ja", "JP", "Japanese", ".", ",", 1},
};
// Regions whose conventions differ from their language's first entry.
const Entry kRegional[] = {
    {"pt", "PT", "Portuguese", ",", "\xC2\xA0", 1},
};

const char* const kLocales[] = {"en_US", "fr_FR", "de_DE", "it_IT", "es_ES", "pt_BR", "pt_PT", "ja_JP"};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

Culture::NumberSymbols From(const Entry& e, const std::string& region) {
  Culture::NumberSymbols s;
  s.locale = std::string(e.language) + "_" + region;
  s.decimal = e.decimal;
  s.group = e.group;
  s.minimumGroupingDigits = e.minimumGroupingDigits;
  return s;
}

// Reads at most maxDigits digits and leaves i on the first character not taken, so a fifth digit
// of a year is left for the next step to reject. False, with out at 0, when no digit stands at i.
bool Digits(const std::string& s, std::size_t& i, int maxDigits, int& out) {
  int n = 0, value = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && n < maxDigits) {
    value = value * 10 + (s[i] - '0');
    ++i;
    ++n;
  }
  out = value;
  return n > 0;
}

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// Days since 1970-01-01. Years are counted from March, so the leap day falls at the end and needs
// no case of its own. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 *
// 146097 + 135080 - 719468 is 0.
std::int64_t DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Spaces ICU puts in dates: plain, no-break (U+00A0) and narrow no-break (U+202F).
bool Space(const std::string& s, std::size_t& i) {
  // Steps over one space, moving i past all of its bytes. i may equal the length but not exceed
  // it, or compare throws.
  if (i < s.size() && s[i] == ' ') return ++i, true;
  if (s.compare(i, 2, "\xC2\xA0") == 0) return i += 2, true;
  if (s.compare(i, 3, "\xE2\x80\xAF") == 0) return i += 3, true;
  return false;
}

} // namespace

std::optional<Culture::NumberSymbols> Find(std::string_view localeName) {
  std::string_view base = localeName.substr(0, localeName.find_first_of(".@"));
  const std::size_t cut = base.find_first_of("-_");
  const std::string language = Lower(base.substr(0, cut));
  std::string region = cut == std::string_view::npos ? std::string() : Upper(base.substr(cut + 1));
  if (region.find_first_of("-_") != std::string::npos) region = region.substr(0, region.find_first_of("-_"));
  // The regional entries go first, because the loop after them matches on language alone and would
  // give "pt-PT" the Brazilian symbols.
  for (const Entry& e : kRegional)
    if (language == e.language && region == e.region) return From(e, region);
  // A region without an entry keeps its name but takes the language's symbols: "fr-CA" gives the
  // locale "fr_CA" with French separators. A missing region is filled in, so "pt" becomes "pt_BR".
  for (const Entry& e : kEntries)
    if (language == e.language) return From(e, region.empty() ? std::string(e.region) : region);
  return std::nullopt;
}

std::string EnglishName(std::string_view languageCode) {
  const std::string language = Lower(languageCode.substr(0, languageCode.find_first_of("-_.@")));
  for (const Entry& e : kEntries)
    if (language == e.language) return e.englishName;
  return {};
}

const char* const* Locales(int& count) {
  count = static_cast<int>(sizeof kLocales / sizeof kLocales[0]);
  return kLocales;
}

std::string FormatGrouped(double value, int decimals, const Culture::NumberSymbols& symbols) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "\xE2\x88\x9E" : "-\xE2\x88\x9E";
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  // ICU rounds the shortest decimal that reads back as the same double (99999.95, not 99999.949999...),
  // half to even, and keeps the sign of a negative value that rounds to zero ("-0").
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  char buffer[64];
  // Seventeen significant digits bring back any finite double, so a matching text is found by then
  // at the latest. Fewer digits are tried first to get the shortest.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, magnitude);
    if (std::strtod(buffer, nullptr) == magnitude) break;
  }
  // buffer: "d.ddde[+-]XX"
  std::string digits;
  const char* c = buffer;
  for (; *c && *c != 'e'; ++c)
    if (*c >= '0' && *c <= '9') digits += *c;
  const int exponent = *c == 'e' ? std::atoi(c + 1) : 0;
  if (magnitude == 0) digits = "0";
  // value = 0.digits x 10^(exponent + 1): `point` digits stand before the decimal point.
  const int point = magnitude == 0 ? 1 : exponent + 1;
  // For 1234.5 with no decimals the digits are "12345", exponent 3, point 4 and keep 4: kept is
  // "1234", the dropped 5 is an exact half, the last digit is even, and the result stays 1234.
  // 1235.5 goes up to 1236.
  const int keep = point + decimals; // digits kept after rounding
  std::string kept;
  if (keep >= static_cast<int>(digits.size())) {
    kept = digits + std::string(static_cast<std::size_t>(keep) - digits.size(), '0');
  } else if (keep < 0) {
    kept.clear(); // below half of the last digit shown: zero
  } else {
    kept = digits.substr(0, static_cast<std::size_t>(keep));
    // keep can be 0 here: 0.06 with one decimal keeps nothing, sees the 6 and rounds up to a lone
    // "1", which the padding below turns into "01" and so 0.1.
    const char next = digits[static_cast<std::size_t>(keep)];
    const bool restZero = digits.find_first_not_of('0', static_cast<std::size_t>(keep) + 1) == std::string::npos;
    const bool lastOdd = !kept.empty() && (kept.back() - '0') % 2 == 1;
    const bool up = next > '5' || (next == '5' && (!restZero || lastOdd));
    if (up) {
      int i = static_cast<int>(kept.size()) - 1;
      while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
        kept[static_cast<std::size_t>(i--)] = '0';
      if (i >= 0) {
        ++kept[static_cast<std::size_t>(i)];
      } else {
        kept.insert(kept.begin(), '1'); // 99.96 -> 100.0: one more whole digit
      }
    }
  }
  // Split into whole and fraction: the last `decimals` digits are the fraction.
  if (static_cast<int>(kept.size()) < decimals + 1)
    kept.insert(kept.begin(), static_cast<std::size_t>(decimals + 1) - kept.size(), '0');
  std::string whole = kept.substr(0, kept.size() - static_cast<std::size_t>(decimals));
  const std::string fraction = kept.substr(kept.size() - static_cast<std::size_t>(decimals));
  const std::size_t firstDigit = whole.find_first_not_of('0');
  whole = firstDigit == std::string::npos ? "0" : whole.substr(firstDigit);

  std::string out = negative ? "-" : "";
  // With a minimum of 1, four whole digits are enough for a separator; with 2 it takes five.
  const bool group = whole.size() >= static_cast<std::size_t>(3 + symbols.minimumGroupingDigits);
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // A separator goes in where a multiple of three digits is left: 1234567 gets one before the 2
    // and one before the 5.
    if (group && i > 0 && (whole.size() - i) % 3 == 0) out += symbols.group;
    out += whole[i];
  }
  if (!fraction.empty()) out += symbols.decimal + fraction;
  return out;
}

std::optional<std::int64_t> ParseShortDateTime(std::string_view localeName, const std::string& text) {
  const std::string language = Lower(localeName.substr(0, 2));
  std::string s = text;
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
    s.pop_back();
  std::size_t i = s.find_first_not_of(" \t");
  if (i == std::string::npos) return std::nullopt;
  int a = 0, b = 0, c = 0;
  auto separator = [&] {
    if (i < s.size() && (s[i] == '/' || s[i] == '.' || s[i] == '-')) {
      ++i;
      return true;
    }
    return false;
  };
  // The first number may have four digits because Japanese puts the year there. The two separators
  // need not be the same character.
  if (!Digits(s, i, 4, a) || !separator() || !Digits(s, i, 2, b) || !separator() || !Digits(s, i, 4, c))
    return std::nullopt;
  int year = 0, month = 0, day = 0;
  if (language == "ja") {
    year = a, month = b, day = c;
  } else if (language == "en") {
    month = a, day = b, year = c;
  } else {
    // Any language but Japanese and English, in the table or not, is read day first.
    day = a, month = b, year = c;
  }
  if (year < 100) {
    // Two-digit years as ICU reads them: within the eighty years before now and the twenty after.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    const int current = utc.tm_year + 1900;
    year += current / 100 * 100;
    // In 2024, 43 gives 2043 and 44 gives 1944. The second correction serves late in a century: in
    // 2090, 05 first gives 2005, more than eighty years back, and becomes 2105.
    if (year >= current + 20) year -= 100;
    if (year < current - 80) year += 100;
  }
  int hour = 0, minute = 0, second = 0;
  if (i < s.size()) {
    if (s[i] == ',') ++i;
    // The comma is optional but a space is not, so a date followed by a bare comma is refused.
    if (!Space(s, i)) return std::nullopt;
    while (Space(s, i)) {
    }
    if (!Digits(s, i, 2, hour) || i >= s.size() || s[i++] != ':' || !Digits(s, i, 2, minute)) return std::nullopt;
    if (i < s.size() && s[i] == ':') {
      ++i;
      if (!Digits(s, i, 2, second)) return std::nullopt;
    }
    // English clocks count to twelve: "2:03:07 PM".
    const std::size_t beforeSpace = i;
    if (Space(s, i)) {
      const std::string half = Upper(std::string_view(s).substr(i));
      if ((half != "AM" && half != "PM") || hour < 1 || hour > 12) return std::nullopt;
      // 12 AM is hour 0 and 12 PM is hour 12, hence the remainder before twelve is added.
      hour = hour % 12 + (half == "PM" ? 12 : 0);
      i = s.size();
    } else {
      i = beforeSpace;
    }
    if (i != s.size()) return std::nullopt;
  }
  // The month is tested before DaysInMonth is called, which uses it as an array index.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

} // namespace Engine::CultureTable
