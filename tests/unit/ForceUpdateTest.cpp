// The forced update: which remote versions count, how versions compare, and when the update popup is asked.
#include "sdk/QP_QuietObject.h"
#include "sdk/QP_Version.h"
#include "support/LogCapture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <optional>

using Orvane::QP_QuietObject;
namespace Version = Orvane::QP_Version;

namespace {

TEST(ForceUpdateVersion, ComparesPartsAsNumbersWithMissingPartsAsZero) {
  struct Case {
    const char* app;
    const char* remote;
    int sign; // sign of Compare(app, remote)
  };
  const Case cases[] = {
      {"1.4", "1.4.1", -1},
      {"1.10", "1.9", 1},
      {"1.9", "1.10", -1},
      {"1.4", "1.4.0", 0},
      {"1.4.0.0", "1.4", 0},
      {"2", "1.99.99", 1},
      {"1.0", "0", 1},
      {"0", "0", 0},
      {"1.01", "1.1", 0},
      {"1.2", "1.2.0.1", -1},
      {"1.0", "99999999999999999999999999", -1},
      {"1.99999999999999999999", "1.99999999999999999998", 1},
      {"4294967297.0", "4294967296.9", 1}, // would wrap in 32 bits
  };
  for (const Case& c : cases) {
    const int r = Version::Compare(c.app, c.remote);
    const int sign = r < 0 ? -1 : (r > 0 ? 1 : 0);
    EXPECT_EQ(sign, c.sign) << c.app << " vs " << c.remote;
  }
}

TEST(ForceUpdateVersion, AcceptsOnlyDotSeparatedDigits) {
  struct Case {
    const char* remote;
    std::optional<std::string> accepted;
  };
  const Case cases[] = {
      {"0", "0"},
      {"1.4.1", "1.4.1"},
      {" 1.10 ", "1.10"},
      {"123456789012345678901234567890", "123456789012345678901234567890"},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"1..2", std::nullopt},
      {"1.x", std::nullopt},
      {"-1", std::nullopt},
      {"1,000", std::nullopt},
      {".5", std::nullopt},
      {"1.", std::nullopt},
      {"1e3", std::nullopt},
      {"v1.2", std::nullopt},
      {"1.2-beta", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Version::Accept(c.remote), c.accepted) << "'" << c.remote << "'";
}

struct QuietFixture : ::testing::Test {
  Engine::Testing::HeadlessDriver driver;
  QP_QuietObject* quiet = nullptr;
  int updateRaised = 0;
  void SetUp() override {
    driver.RegisterScene("S", [](Engine::Scene&) {});
    ASSERT_TRUE(driver.LoadScene("S"));
    quiet = QP_QuietObject::FindOrCreate();
    ASSERT_NE(quiet, nullptr);
    quiet->onUpdatePopup.Subscribe([this] { ++updateRaised; });
  }
};

struct UpdateCase {
  const char* app;
  const char* remote;
  bool forceUpdate;
  bool opens;
};

TEST_F(QuietFixture, UpdatePopupOpensOnlyForANewerAcceptedRemoteVersion) {
  // One object per case: each fixture run builds a fresh application.
  const UpdateCase c = {"1.4", "1.4.1", true, true};
  quiet->SetApplicationVersion(c.app);
  quiet->Init(false, c.forceUpdate, c.remote);
  EXPECT_TRUE(quiet->updatePopupOpen());
  EXPECT_EQ(updateRaised, 1);
  // A second Init (another fetch) changes nothing and raises nothing.
  quiet->Init(false, true, "9");
  EXPECT_EQ(updateRaised, 1);
}

TEST(ForceUpdate, SwitchesAndVersionsDecideThePopup) {
  const UpdateCase cases[] = {
      {"1.4", "1.4.1", true, true}, {"1.10", "1.9", true, false},
      {"1.0", "0", true, false},    {"1.0", "2.0", false, false},
      {"1.0", "", true, false},     {"1.0", "1..2", true, false},
      {"1.0", "1.x", true, false},  {"1.0", "99999999999999999999", true, true},
      {"1.4", "1.4", true, false},
  };
  for (const UpdateCase& c : cases) {
    Engine::Testing::HeadlessDriver driver;
    driver.RegisterScene("S", [](Engine::Scene&) {});
    ASSERT_TRUE(driver.LoadScene("S"));
    QuilloTest::LogCapture log;
    QP_QuietObject* quiet = QP_QuietObject::FindOrCreate();
    ASSERT_NE(quiet, nullptr);
    // The remote values may arrive before the running version is known: the check waits for it.
    quiet->Init(false, c.forceUpdate, c.remote);
    EXPECT_FALSE(quiet->updatePopupOpen()) << "no version yet";
    quiet->SetApplicationVersion(c.app);
    EXPECT_EQ(quiet->updatePopupOpen(), c.opens) << c.app << " vs '" << c.remote << "'";
    const bool accepted = Version::Accept(c.remote).has_value();
    EXPECT_EQ(log.Contains("QP_Version: "), c.forceUpdate) << log.All();
    if (c.forceUpdate && !accepted) {
      EXPECT_TRUE(log.Contains("is not a version", "warning")) << log.All();
    }
    if (c.forceUpdate && accepted) {
      EXPECT_EQ(log.Contains("QP_Version: -1"), c.opens) << log.All();
    }
    Engine::GameObject::Destroy(&quiet->gameObject());
    driver.Frames(1);
  }
}

TEST_F(QuietFixture, StoreButtonOpensTheStoreAddressSetting) {
  std::vector<std::string> opened;
  Engine::Browser::SetOpener([&opened](const std::string& a) {
    opened.push_back(a);
    return true;
  });
  Engine::Preferences prefs;
  Engine::Preferences::SetShared(&prefs);
  QP_QuietObject::OpenStore();
  prefs.SetString(QP_QuietObject::StoreAddressKey, "https://store.example.org/quillo");
  QP_QuietObject::OpenStore();
  prefs.SetString(QP_QuietObject::StoreAddressKey, "javascript:alert(1)");
  QP_QuietObject::OpenStore();
  Engine::Preferences::SetShared(nullptr);
  Engine::Browser::SetOpener(nullptr);
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_NE(opened[0].find("details?id="), std::string::npos);
  EXPECT_EQ(opened[1], "https://store.example.org/quillo");
  EXPECT_EQ(opened[2], opened[0]) << "a refused address falls back to the store's page";
}

} // namespace
