#pragma once
// The few cryptographic primitives the game needs to talk to signed web services: HMAC-SHA-256 for request
// signatures, MD5 for short stable identifiers, Base64 to put bytes into headers. All through OpenSSL.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Crypto {

using Sha256Digest = std::array<std::uint8_t, 32>;

// HMAC-SHA-256 of `message` keyed with `key` (both taken as raw bytes).
Sha256Digest HmacSha256(std::string_view key, std::string_view message);
// Lowercase hexadecimal MD5 digest (32 characters).
std::string Md5Hex(std::string_view data);
// Lowercase hexadecimal SHA-256 digest (64 characters): the side checksum of files that have none of their own.
std::string Sha256Hex(std::string_view data);
// Standard Base64 with "=" padding.
std::string Base64Encode(std::string_view bytes);
std::string Base64Encode(const Sha256Digest& digest);
// Standard Base64 with or without padding; nullopt on any character outside the alphabet.
std::optional<std::string> Base64Decode(std::string_view text);
std::string ToHex(std::string_view bytes);

} // namespace Engine::Crypto
