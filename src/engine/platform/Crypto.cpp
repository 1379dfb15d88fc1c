/*
 * Wraps OpenSSL's one-shot calls so that callers pass string views and get plain values back, with
 * no state kept between calls. The digests leave as hex text through ToHex, while the HMAC stays
 * raw bytes, which the digest overload of Base64Encode takes directly. OpenSSL results in the
 * hashing functions are checked by assertions, whereas decoding reports bad text as nullopt.
 */
#include "engine/platform/Crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cassert>

namespace Engine::Crypto {

Sha256Digest HmacSha256(std::string_view key, std::string_view message) {
  Sha256Digest out{};
  unsigned int length = 0;
  // An empty key is legal for HMAC; OpenSSL wants a non-null pointer all the same.
  static const unsigned char empty = 0;
  const unsigned char* keyBytes = key.empty() ? &empty : reinterpret_cast<const unsigned char*>(key.data());
  const unsigned char* messageBytes = message.empty() ? &empty : reinterpret_cast<const unsigned char*>(message.data());
  unsigned char* result =
      HMAC(EVP_sha256(), keyBytes, static_cast<int>(key.size()), messageBytes, message.size(), out.data(), &length);
  assert(result && length == out.size());
  (void)result;
  return out;
}

std::string ToHex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  // Unsigned, so that a byte of 0x80 or more gives table indexes from 0 to 15 and not negative
  // ones: 0xAF gives 10 and 15, hence "af".
  for (unsigned char c : bytes) {
    hex.push_back(digits[c >> 4]);
    hex.push_back(digits[c & 0x0f]);
  }
  return hex;
}

std::string Md5Hex(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  int ok = EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
  assert(ok == 1 && length == 16);
  (void)ok;
  return ToHex(std::string_view(reinterpret_cast<const char*>(digest), length));
}

std::string Sha256Hex(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  int ok = EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr);
  assert(ok == 1 && length == 32);
  (void)ok;
  return ToHex(std::string_view(reinterpret_cast<const char*>(digest), length));
}

std::string Base64Encode(std::string_view bytes) {
  // Each started group of three bytes becomes four characters: 4 bytes give 4 * ((4 + 2) / 3) = 8.
  // The terminating zero that EVP_EncodeBlock adds lands on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::string Base64Encode(const Sha256Digest& digest) {
  return Base64Encode(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

std::optional<std::string> Base64Decode(std::string_view text) {
  std::string padded(text);
  // A length of 4k + 1 ends up with three signs here and is refused in the end, since no number of
  // bytes encodes to it.
  while (padded.size() % 4 != 0)
    padded.push_back('=');
  for (char c : padded) {
    bool valid =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
    if (!valid) return std::nullopt;
  }
  if (padded.empty()) return std::string();
  std::string out(padded.size() / 4 * 3, '\0');
  int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(padded.data()), static_cast<int>(padded.size()));
  if (written < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as zero bytes; take them off again.
  std::size_t pad = 0;
  for (auto it = padded.rbegin(); it != padded.rend() && *it == '='; ++it)
    ++pad;
  if (pad > 2) return std::nullopt;
  // "TQ" was padded to "TQ==" and decoded to three bytes; taking off two leaves "M".
  out.resize(static_cast<std::size_t>(written) - pad);
  return out;
}

} // namespace Engine::Crypto
