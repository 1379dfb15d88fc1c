/*
 * Checks the store of remote values: how keys are registered, overridden and replaced by fetched
 * data, and how typed getters convert what is stored. A key must be registered with a default
 * first, as overrides and merges skip unknown keys. A getter that can't convert a value returns -1
 * or false, and some conversions depend on the device culture, so the tests set that culture
 * before reading.
 */
#include "sdk/OVRemoteConfig.h"
#include "sdk/OVRemoteConfigManager.h"
#include "support/LogCapture.h"
#include "support/SdkTestEnvironment.h"

#include <gtest/gtest.h>

using namespace Orvane;
using QuilloTest::LogCapture;
using QuilloTest::SdkTestEnvironment;

namespace {
struct OVRemoteConfigFixture : ::testing::Test {
  SdkTestEnvironment env;
  LogCapture log;
  void SetUp() override { env.Launch(/*withSdk=*/false); }
  // Adding to a registered key keeps the old value and overriding an unknown one does nothing, so
  // the right call is chosen here. This lets the table tests reuse one key for every row.
  void Set(const std::string& key, const OVRemoteValue& value) {
    if (!OVRemoteConfigManager::Instance()->HasKey(key))
      OVRemoteConfig::AddDefaultValue(key, value);
    else
      OVRemoteConfig::OverrideDefaultValue(key, value);
  }
};
} // namespace

TEST_F(OVRemoteConfigFixture, TheGameKeysHaveTheirDefaultsBeforeAnyFetch) {
  // Read straight after launch with nothing merged, so these are the built-in defaults.
  EXPECT_EQ(OVRemoteConfig::GetStringValue("CharacterUnlockDistance"), "400,900,1600,2500");
  EXPECT_FALSE(OVRemoteConfig::GetBooleanValue("HighValueAds"));
  EXPECT_FALSE(log.Contains("error"));
  // Every module switch registers itself as 1 when its module is created.
  EXPECT_EQ(OVRemoteConfig::GetIntValue("OVRemoteConfig"), 1);
  EXPECT_EQ(OVRemoteConfig::GetIntValue("OVCore"), 1);
  EXPECT_EQ(OVRemoteConfig::GetIntValue("OVLogLevel"), 0);
}

TEST_F(OVRemoteConfigFixture, DefaultsAreRegisteredOnceAndOverriddenOnlyWhenRegistered) {
  OVRemoteConfig::AddDefaultValue("Speed", 3);
  // The first default wins: the second call warns and the value stays 3.
  OVRemoteConfig::AddDefaultValue("Speed", 4);
  EXPECT_TRUE(log.Contains("Default value already added to the dictionary: Speed", "warning"));
  EXPECT_EQ(OVRemoteConfig::GetIntValue("Speed"), 3);
  OVRemoteConfig::OverrideDefaultValue("Speed", 5);
  EXPECT_EQ(OVRemoteConfig::GetIntValue("Speed"), 5);
  // An override never creates a key, so the lookup below finds nothing.
  OVRemoteConfig::OverrideDefaultValue("Nobody", 5);
  EXPECT_TRUE(log.Contains("Can't override default because it doesn't exists in the dictionary.", "warning"));
  EXPECT_FALSE(OVRemoteConfig::GetValueByKey("Nobody").has_value());
  // An empty key is refused with a warning.
  OVRemoteConfig::AddDefaultValue("", 1);
  EXPECT_TRUE(log.Contains("ValuesDictionary or key is null", "warning"));
  OVRemoteConfig::AddDefaultValues({{"A", std::string("x")}, {"B", true}});
  EXPECT_EQ(OVRemoteConfig::GetStringValue("A"), "x");
  EXPECT_TRUE(OVRemoteConfig::GetBooleanValue("B"));
}

TEST_F(OVRemoteConfigFixture, UnregisteredKeysReadMinusOneOrFalseWithAnError) {
  EXPECT_EQ(OVRemoteConfig::GetIntValue("Missing"), -1);
  EXPECT_EQ(OVRemoteConfig::GetDoubleValue("Missing"), -1.0);
  EXPECT_EQ(OVRemoteConfig::GetFloat("Missing"), -1.0f);
  EXPECT_FALSE(OVRemoteConfig::GetBooleanValue("Missing"));
  EXPECT_EQ(OVRemoteConfig::GetStringValue("Missing"), "");
  // One error for each of the five getters. The log is what tells a missing key from a stored -1,
  // false or empty text.
  EXPECT_EQ(log.Count("\"Missing\" is not registered", "error"), 5);
}

// Each getter's conversion of each kind of stored value, on a device with "." decimals.
TEST_F(OVRemoteConfigFixture, GettersConvertByTheirRules) {
  struct Case {
    OVRemoteValue value;
    std::int32_t asInt;
    double asDouble;
    float asFloat;
    bool asBool;
    std::string asText;
    // Whether GetBooleanValue logs an error. It accepts the texts 1, 0, true and false in any
    // letter case; other text reads as false with an error, whereas a stored number is true when
    // it is not zero.
    bool boolError;
  };
  // The text "1,5" shows the getters disagreeing: the integer read fails with -1, the double read
  // takes the comma as a decimal point and gives 1.5, and the float read follows the culture,
  // drops the comma and gives 15. The number 1e10 doesn't fit in 32 bits, so its integer read is
  // -1.
  const Case cases[] = {
      {std::string("42"), 42, 42.0, 42.0f, false, "42", true},
      {std::string(" -7 "), -7, -7.0, -7.0f, false, " -7 ", true},
      {std::string("1.5"), -1, 1.5, 1.5f, false, "1.5", true},
      {std::string("1,5"), -1, 1.5, 15.0f, false, "1,5", true}, // "," is a group separator here
      {std::string("1 000,25"), -1, 1000.25, -1.0f, false, "1 000,25", true},
      {std::string("abc"), -1, -1.0, -1.0f, false, "abc", true},
      {std::string("1"), 1, 1.0, 1.0f, true, "1", false},
      {std::string("0"), 0, 0.0, 0.0f, false, "0", false},
      {std::string("TRUE"), -1, -1.0, -1.0f, true, "TRUE", false},
      {std::string("False"), -1, -1.0, -1.0f, false, "False", false},
      {std::int32_t{12}, 12, 12.0, 12.0f, true, "12", false},
      {2.5, 2, 2.5, 2.5f, true, "2.5", false}, // whole numbers round half to even
      {3.5, 4, 3.5, 3.5f, true, "3.5", false},
      {0.0, 0, 0.0, 0.0f, false, "0", false},
      {1e10, -1, 1e10, 1e10f, true, "10000000000", false},
      {true, 1, -1.0, -1.0f, true, "True", false},
  };
  for (const Case& c : cases) {
    Set("K", c.value);
    log.Clear();
    std::string what = "value " + TextOf(c.value, OVCulture::Invariant());
    EXPECT_EQ(OVRemoteConfig::GetIntValue("K"), c.asInt) << what;
    EXPECT_DOUBLE_EQ(OVRemoteConfig::GetDoubleValue("K"), c.asDouble) << what;
    EXPECT_FLOAT_EQ(OVRemoteConfig::GetFloat("K"), c.asFloat) << what;
    // Removes errors left by the numeric getters, so the check below sees those of the boolean
    // read.
    log.Clear();
    EXPECT_EQ(OVRemoteConfig::GetBooleanValue("K"), c.asBool) << what;
    EXPECT_EQ(log.Contains("GetBooleanValue", "error"), c.boolError) << what;
    EXPECT_EQ(OVRemoteConfig::GetStringValue("K"), c.asText) << what;
  }
}

TEST_F(OVRemoteConfigFixture, HighValueAdsReadsTheTextOneAsTrueAndOtherWordsAsFalse) {
  // The key is registered at launch, so an override is enough. Its stored type changes here from
  // boolean to text.
  OVRemoteConfig::OverrideDefaultValue("HighValueAds", std::string("1"));
  EXPECT_TRUE(OVRemoteConfig::GetBooleanValue("HighValueAds"));
  EXPECT_FALSE(log.Contains("error"));
  OVRemoteConfig::OverrideDefaultValue("HighValueAds", std::string("yes"));
  EXPECT_FALSE(OVRemoteConfig::GetBooleanValue("HighValueAds"));
  EXPECT_TRUE(log.Contains("GetBooleanValue(\"HighValueAds\")", "error"));
}

TEST_F(OVRemoteConfigFixture, GetFloatReadsTheDeviceCulture) {
  struct Case {
    const char* locale;
    OVRemoteValue value;
    float expected;
  };
  // The same text depends on the locale: in "1.234,5" German drops the point as a group separator
  // and reads the comma as the decimal mark, giving 1234.5.
  const Case cases[] = {
      {"fr-FR", std::string("1,5"), 1.5f},
      {"de-DE", std::string("1,5"), 1.5f}, // "," decimal, "." groups: one pass, not two
      {"de-DE", std::string("1.234,5"), 1234.5f},
      {"fr-FR", 2.25, 2.25f}, // a fetched number, printed "2,25" on this device
      {"en-US", std::string("1,234.5"), 1234.5f},
  };
  for (const Case& c : cases) {
    // The current culture is shared state, so it is set for each row before the value is stored
    // and read.
    OVCulture::SetCurrent(OVCulture::FromLocale(c.locale));
    Set("F", c.value);
    EXPECT_FLOAT_EQ(OVRemoteConfig::GetFloat("F"), c.expected)
        << c.locale << " " << TextOf(c.value, OVCulture::Current());
  }
  // The loop ended on en-US, so French has to be selected again for the comma to appear in the
  // text.
  OVCulture::SetCurrent(OVCulture::FromLocale("fr-FR"));
  Set("F", 2.25);
  EXPECT_EQ(OVRemoteConfig::GetStringValue("F"), "2,25");
  // The comma belongs to the text form alone; the double read still returns 2.25.
  EXPECT_DOUBLE_EQ(OVRemoteConfig::GetDoubleValue("F"), 2.25);
}

TEST_F(OVRemoteConfigFixture, FetchedValuesReplaceRegisteredKeysOnly) {
  OVRemoteConfigManager* store = OVRemoteConfigManager::Instance();
  EXPECT_TRUE(store->MergeValue("CharacterUnlockDistance", "10,20"));
  EXPECT_TRUE(store->MergeValue("HighValueAds", true));
  // The false result means that the key was unknown and nothing was stored.
  EXPECT_FALSE(store->MergeValue("NotOurs", 3));
  EXPECT_TRUE(log.Contains("CharacterUnlockDistance = 10,20"));
  EXPECT_EQ(OVRemoteConfig::GetStringValue("CharacterUnlockDistance"), "10,20");
  EXPECT_TRUE(OVRemoteConfig::GetBooleanValue("HighValueAds"));
  EXPECT_FALSE(OVRemoteConfig::GetValueByKey("NotOurs").has_value());
  // A merge may change the stored type: the boolean gives way to a number, and the integer 3 is
  // held as a double.
  EXPECT_TRUE(store->MergeValue("HighValueAds", 3));
  EXPECT_TRUE(std::holds_alternative<double>(*OVRemoteConfig::GetValueByKey("HighValueAds")));
}
