#pragma once
// Signing of requests to the publisher's API: an HMAC-SHA-256 of the address (GET) or body (POST) under the
// signing key, Base64 without its final "=", sent as "Authorization: HMAC <key identifier> <signature>".
// The signing key comes from the main settings or, for one run, from the QUILLO_SIGNING_KEY environment
// variable; it is never logged, and request logs mask the Authorization value.
#include "engine/platform/HttpClient.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Orvane {

using OVHeaders = std::vector<std::pair<std::string, std::string>>;

class OVAPIHelpers final {
public:
  // Signature of `message` with the configured signing key (43 characters).
  static std::string CreateToken(const std::string& message);
  static std::string CreateToken(const std::string& message, const std::string& signingKey);
  // The key identifier: the main settings' ApiKey trimmed, or the MD5 of the signing key when it is empty.
  static std::string GetBitString();
  static std::string GetBitString(const std::string& apiKey, const std::string& signingKey);
  // The strings joined, signed, stripped of "+", "/" and "=", first 10 characters.
  static std::string CreateUniqueId(std::initializer_list<std::string> parts);

  // The signing key in force for this run ("" when none is configured).
  static std::string SigningKey();
  static std::string AuthorizationValue(const std::string& signedMessage);

  // The headers of a request to the A/B-test API for `address`, in the order they are sent.
  static OVHeaders AbTestHeaders(const std::string& address);
  // "curl <address> -H Name:"value" ..." with the Authorization value masked.
  static std::string CurlCommand(const std::string& address, const OVHeaders& headers);
  // The version word of an operating-system description: the part before the first "/", split at spaces,
  // its third word, or that whole part when it has fewer than three words.
  static std::string OsVersion(const std::string& description);

  // Signed requests with "Content-Type: application/json"; `done` runs on the main thread.
  static void GET(const std::string& url, std::function<void(const Engine::HttpResponse&)> done);
  static void POST(const std::string& url, const std::string& body,
                   std::function<void(const Engine::HttpResponse&)> done);
};

} // namespace Orvane
