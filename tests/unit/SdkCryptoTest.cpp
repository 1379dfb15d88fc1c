/*
 * Checks the HMAC-SHA-256, MD5 and Base64 helpers by comparing their output with fixed expected
 * strings. Digests are compared as lowercase hex or by the shape of their Base64 text. The tests
 * share no state and can run in any order.
 */
#include "engine/platform/Crypto.h"

#include <gtest/gtest.h>

using namespace Engine::Crypto;

namespace {
// The length is passed explicitly because a digest may contain zero bytes, at which a C-string
// constructor would stop.
std::string Bytes(const Sha256Digest& d) { return std::string(reinterpret_cast<const char*>(d.data()), d.size()); }
} // namespace

// Published HMAC-SHA-256 test vectors (RFC 4231, cases 1, 2 and 6).
TEST(SdkCrypto, HmacSha256MatchesPublishedVectors) {
  struct Case {
    std::string key, message, hex;
  };
  // SHA-256 works on 64-byte blocks, so the 131-byte key takes the path that hashes the key first,
  // while the 20-byte and 4-byte keys are padded instead.
  const Case cases[] = {
      {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToHex(Bytes(HmacSha256(c.key, c.message))), c.hex) << c.message;
}

TEST(SdkCrypto, Md5HexIsLowercaseAndMatchesKnownDigests) {
  EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(SdkCrypto, Base64RoundTripsAndRejectsForeignCharacters) {
  // RFC 4648 vectors.
  const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                       {"f", "Zg=="},
                                                       {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},
                                                       {"foob", "Zm9vYg=="},
                                                       {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Base64Encode(plain), encoded);
    EXPECT_EQ(Base64Decode(encoded), plain);
  }
  // Six characters carry 36 bits: four whole bytes and four spare bits.
  EXPECT_EQ(Base64Decode("Zm9vYg"), "foob") << "padding may be left off";
  EXPECT_EQ(Base64Decode("Zm9v\nYg=="), std::nullopt);
  EXPECT_EQ(Base64Decode("Zm*v"), std::nullopt);
  // A 32-byte digest always encodes to 44 characters ending in a single "=".
  std::string digest = Base64Encode(HmacSha256("k", "m"));
  // 32 bytes are ten groups of three plus two left over, so 11 groups of 4 characters, the last
  // with one padding sign.
  EXPECT_EQ(digest.size(), 44u);
  EXPECT_EQ(digest.back(), '=');
  EXPECT_NE(digest[42], '=');
}
