/*
 * Checks how dates and numbers are turned into text and back, both in the one invariant format
 * used for stored data and in the formats of a device's locale. Times are seconds since 1970
 * without a time zone, built here from a day number times 86400 plus the time of day. The
 * invariant readers give an empty optional for text they refuse, so a caller can tell bad input
 * from a real zero.
 */
#include "sdk/OVCulture.h"

#include <gtest/gtest.h>

using namespace Orvane;

TEST(OVCulture, InvariantDatesRoundTripInTheirOneFormat) {
  // 14:03:07 is 50400 + 180 + 7 = 50587 seconds into the day.
  const std::int64_t t = DaysFromCivil(2024, 5, 31) * 86400 + 14 * 3600 + 3 * 60 + 7;
  EXPECT_EQ(FormatInvariantDateTime(t), "05/31/2024 14:03:07");
  EXPECT_EQ(ParseInvariantDateTime("05/31/2024 14:03:07"), t);
  EXPECT_EQ(FormatInvariantDateTime(0), "01/01/1970 00:00:00");
  EXPECT_EQ(FormatInvariantDateTime(DaysFromCivil(2024, 2, 29) * 86400), "02/29/2024 00:00:00");
}

TEST(OVCulture, InvariantDateReaderAcceptsItsFormsAndRefusesOthers) {
  // Midnight of the day. Below, 187 is 3 minutes and 7 seconds, and 180 is the same time with its
  // missing seconds read as zero.
  const std::int64_t day = DaysFromCivil(2024, 5, 31) * 86400;
  struct Case {
    const char* text;
    std::optional<std::int64_t> expected;
  };
  // The refused ones include a month 31, a day that February lacks, an hour 24 and text left over
  // after a complete date: the reader neither rolls over nor stops early.
  const Case cases[] = {
      {"5/31/2024 2:03:07 PM", day + 14 * 3600 + 187},
      {"5/31/2024", day},
      {" 05/31/2024 14:03 ", day + 14 * 3600 + 180},
      {"2024-05-31T14:03:07", day + 14 * 3600 + 187},
      {"31/05/2024 14:03:07", std::nullopt}, // day and month the other way round
      {"31.05.2024 14:03:07", std::nullopt},
      {"02/30/2024 00:00:00", std::nullopt},
      {"05/31/2024 24:00:00", std::nullopt},
      {"05/31/2024 14:03:07 extra", std::nullopt},
      {"", std::nullopt},
      {"tomorrow", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseInvariantDateTime(c.text), c.expected) << c.text;
}

TEST(OVCulture, DeviceCulturesReadTheirOwnDateFormat) {
  const std::int64_t t = DaysFromCivil(2024, 5, 31) * 86400 + 14 * 3600 + 3 * 60 + 7;
  EXPECT_EQ(OVCulture::FromLocale("fr-FR").ParseDateTime("31/05/2024 14:03:07"), t);
  // The German short form has a two-digit year, where 24 means 2024, and a comma between date and
  // time.
  EXPECT_EQ(OVCulture::FromLocale("de-DE").ParseDateTime("31.05.24, 14:03:07"), t);
  EXPECT_EQ(OVCulture::FromLocale("fr-FR").ParseDateTime("not a date"), std::nullopt);
}

TEST(OVCulture, SeparatorsAndNumberTextFollowTheLocale) {
  OVCulture fr = OVCulture::FromLocale("fr-FR"), de = OVCulture::FromLocale("de-DE"),
            us = OVCulture::FromLocale("en-US");
  EXPECT_EQ(fr.decimalSeparator(), ",");
  EXPECT_EQ(de.decimalSeparator(), ",");
  EXPECT_EQ(de.groupSeparator(), ".");
  EXPECT_EQ(us.decimalSeparator(), ".");
  EXPECT_EQ(us.groupSeparator(), ",");
  EXPECT_EQ(fr.FormatDouble(1.5), "1,5");
  // The sum is 0.30000000000000004 at 17 digits, so this fails if more than 15 are printed.
  EXPECT_EQ(us.FormatDouble(0.1 + 0.2), "0.3") << "15 significant digits, as the device prints";
  EXPECT_EQ(us.FormatDouble(1e20), "1E+20");
  EXPECT_EQ(us.FormatDouble(-12), "-12");
}

TEST(OVCulture, InvariantNumberReaders) {
  struct Case {
    const char* text;
    std::optional<double> number;
  };
  // A comma after a digit is a group separator and is skipped wherever it stands, so "1,5" reads
  // as 15 and not 1.5; a leading one is refused. 1e999 is too large for a double and is refused
  // too, not read as infinity.
  const Case numbers[] = {{"1.5", 1.5},
                          {" -2.25 ", -2.25},
                          {"1,234.5", 1234.5},
                          {"1e3", 1000},
                          {".5", 0.5},
                          {"+7", 7},
                          {"1,5", 15},
                          {"1.2.3", std::nullopt},
                          {",5", std::nullopt},
                          {"", std::nullopt},
                          {"1e", std::nullopt},
                          {"abc", std::nullopt},
                          {"1e999", std::nullopt}};
  for (const Case& c : numbers)
    EXPECT_EQ(ParseInvariantNumber(c.text), c.number) << c.text;
  EXPECT_EQ(ParseInvariantInt32(" 42 "), 42);
  EXPECT_EQ(ParseInvariantInt32("-2147483648"), std::numeric_limits<std::int32_t>::min());
  // One above the largest 32-bit value: refused, neither wrapped nor clamped.
  EXPECT_EQ(ParseInvariantInt32("2147483648"), std::nullopt);
  // A decimal point is refused even where the value is whole.
  EXPECT_EQ(ParseInvariantInt32("3.0"), std::nullopt);
  EXPECT_EQ(ParseInvariantInt32("-"), std::nullopt);
}
