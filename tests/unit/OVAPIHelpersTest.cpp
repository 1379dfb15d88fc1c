/*
 * Checks the values the remote configuration requests are built from: the signature token, the key
 * identifier, the OS version, the logged curl line and the attribution query. Tokens are compared
 * with an HMAC-SHA256 worked out here directly through OpenSSL, so a mistake in the helper cannot
 * hide in the expected value. The other results are compared with fixed strings, some of which pin
 * down odd outcomes for unusual input.
 */
#include "sdk/OVAPIHelpers.h"
#include "sdk/OVKVRemoteConfigNetworkAttribution.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>

using namespace Orvane;

namespace {
// Computed here with OpenSSL directly, not through the game's helpers.
std::string ExpectedToken(const std::string& key, const std::string& message) {
  // SHA-256 gives 32 bytes. As Base64 they take 44 characters plus the terminating zero that
  // EVP_EncodeBlock writes, which fits the 64 below.
  unsigned char mac[32];
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
       message.size(), mac, &length);
  unsigned char b64[64];
  int n = EVP_EncodeBlock(b64, mac, static_cast<int>(length));
  std::string text(reinterpret_cast<char*>(b64), static_cast<std::size_t>(n));
  // 32 is not a multiple of 3, so the text ends in one equals sign; without it 43 characters are
  // left.
  while (!text.empty() && text.back() == '=')
    text.pop_back();
  return text;
}
} // namespace

TEST(OVAPIHelpers, TokensAreBase64HmacsWithoutTheirPadding) {
  const std::string key = "0123456789abcdef";
  const std::string url = "https://api.example.test/v1/abtests/com.quillo.golf";
  std::string token = OVAPIHelpers::CreateToken(url, key);
  EXPECT_EQ(token, ExpectedToken(key, url));
  EXPECT_EQ(token.size(), 43u);
  // The whole address is signed, so a changed query needs a new token.
  EXPECT_NE(OVAPIHelpers::CreateToken(url + "?x", key), token);
}

TEST(OVAPIHelpers, TheKeyIdentifierIsTheTrimmedApiKeyOrTheMd5OfTheSigningKey) {
  EXPECT_EQ(OVAPIHelpers::GetBitString("  publisher-key \t", "0123456789abcdef"), "publisher-key");
  // MD5("0123456789abcdef")
  EXPECT_EQ(OVAPIHelpers::GetBitString("", "0123456789abcdef"), "4032af8d61035123906e58e067140cc5");
  // The key is trimmed before it is tested for being empty, so blanks alone also lead to the MD5.
  EXPECT_EQ(OVAPIHelpers::GetBitString("   ", "0123456789abcdef"), "4032af8d61035123906e58e067140cc5");
}

TEST(OVAPIHelpers, OsVersionIsTheThirdWordBeforeTheFirstSlash) {
  // The words are split at single spaces. iOS 17.0 has just two of them and comes back whole.
  const std::pair<const char*, const char*> cases[] = {
      {"Android OS 13 / API-33 (TP1A.220624.014)", "13"},
      {"Linux OS 6.1.0-13-amd64 / x86_64", "6.1.0-13-amd64"},
      {"iOS 17.0", "iOS 17.0"},
      {"Windows 11  (10.0.22000) 64bit", ""}, // a double space makes an empty third word
      {"", ""},
  };
  for (const auto& [description, version] : cases)
    EXPECT_EQ(OVAPIHelpers::OsVersion(description), version) << description;
}

TEST(OVAPIHelpers, TheCurlLineMasksTheAuthorizationValue) {
  OVHeaders headers = {
      {"Content-Type", "application/json"}, {"Authorization", "HMAC id SIGNATURE"}, {"x-app-build", "0.1.0"}};
  std::string line = OVAPIHelpers::CurlCommand("https://h/v1/abtests/app", headers);
  // The scheme word HMAC stays readable; the id and the signature after it are both replaced by
  // the stars.
  EXPECT_EQ(line, "curl https://h/v1/abtests/app -H Content-Type:\"application/json\" -H Authorization:\"HMAC ***\" "
                  "-H x-app-build:\"0.1.0\" ");
  EXPECT_EQ(line.find("SIGNATURE"), std::string::npos);
}

TEST(OVKVRemoteConfigNetworkAttribution, TheQueryCarriesOnlyTheFieldsThatAreSet) {
  struct Case {
    OVAttributionData data;
    const char* query;
  };
  // Without a network the query is empty, even with the other five fields set. Otherwise empty
  // fields are skipped and the rest keep a fixed order. Escaping works on UTF-8 bytes, so é
  // becomes %C3%A9.
  const Case cases[] = {
      {{"Organic Search", "", "", "", "", ""}, "?network=Organic%20Search"},
      {{"", "spring", "g", "c", "n", "t"}, ""},
      {{"net", "spring/2024", "", "ad&1", "", "tok=1"},
       "?network=net&campaign=spring%2F2024&creative=ad%261&trackerToken=tok%3D1"},
      {{"n", "c", "a", "cr", "tn", "tt"}, "?network=n&campaign=c&adgroup=a&creative=cr&trackerName=tn&trackerToken=tt"},
      {{"Café ☕", "", "", "", "", ""}, "?network=Caf%C3%A9%20%E2%98%95"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OVKVRemoteConfigNetworkAttribution::AttributionQuery(c.data), c.query);
}
