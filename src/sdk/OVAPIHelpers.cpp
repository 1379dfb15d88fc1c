/*
 * Builds and sends the signed HTTP requests of the SDK. A GET signs its address and a POST its
 * body: AuthorizationValue joins the key identifier from GetBitString with the signature from
 * CreateToken, and both take their key from SigningKey, so the two parts of the header belong to
 * the same key. Send then hands the finished request to the running application's HTTP client. The
 * key is read again for every signature, and nothing is cached here.
 */
#include "sdk/OVAPIHelpers.h"

#include "engine/core/Log.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/SystemInfo.h"
#include "engine/runtime/Application.h"
#include "sdk/OVCore.h"
#include "sdk/OVDeviceInfo.h"
#include "sdk/OrvaneSDK.h"

namespace Orvane {
namespace {

std::string Trimmed(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r\n");
  // Text made only of blanks has no first character to keep and gives an empty string.
  if (b == std::string::npos) return {};
  std::size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

void Send(Engine::HttpRequest request, std::function<void(const Engine::HttpResponse&)> done) {
  Engine::Application* app = Engine::Application::Current();
  // The HTTP client belongs to an application, so without one the request is dropped with a log
  // line and `done` is never called.
  if (!app) {
    Engine::Log::Error("OV", "no application is running; the request to {} is not sent", request.url);
    return;
  }
  request.extraCaFile = OrvaneSDK::RunOptions().caFile;
  Engine::HttpClient::For(*app).Send(std::move(request), std::move(done));
}

} // namespace

std::string OVAPIHelpers::SigningKey() {
  // Only the presence of the run's key is tested, so a key given for the run wins over the
  // settings even if it is empty.
  if (const auto& key = OrvaneSDK::RunOptions().signingKey) return *key;
  const OVMainSettings* settings = OVCore::Settings();
  return settings ? settings->SigningKey : std::string();
}

std::string OVAPIHelpers::CreateToken(const std::string& message, const std::string& signingKey) {
  std::string token = Engine::Crypto::Base64Encode(Engine::Crypto::HmacSha256(signingKey, message));
  // HMAC-SHA-256 gives 32 bytes, which Base64 turns into 44 characters ending in exactly one "=";
  // dropping it leaves 43.
  if (!token.empty() && token.back() == '=') token.pop_back();
  return token;
}

std::string OVAPIHelpers::CreateToken(const std::string& message) { return CreateToken(message, SigningKey()); }

std::string OVAPIHelpers::GetBitString(const std::string& apiKey, const std::string& signingKey) {
  // Trimming comes before the test, so an ApiKey of nothing but spaces also falls back to the MD5.
  std::string id = Trimmed(apiKey);
  return id.empty() ? Engine::Crypto::Md5Hex(signingKey) : id;
}

std::string OVAPIHelpers::GetBitString() {
  const OVMainSettings* settings = OVCore::Settings();
  return GetBitString(settings ? settings->ApiKey : std::string(), SigningKey());
}

std::string OVAPIHelpers::CreateUniqueId(std::initializer_list<std::string> parts) {
  std::string joined;
  for (const std::string& p : parts)
    joined += p;
  std::string id;
  // The result depends only on the parts and the signing key, so the same input gives the same id
  // as long as the key stays the same.
  for (char c : CreateToken(joined))
    if (c != '+' && c != '/' && c != '=') id.push_back(c);
  return id.substr(0, 10);
}

std::string OVAPIHelpers::AuthorizationValue(const std::string& signedMessage) {
  return "HMAC " + GetBitString() + " " + CreateToken(signedMessage);
}

std::string OVAPIHelpers::OsVersion(const std::string& description) {
  // With no "/" the search gives npos and the whole description is kept. "Android OS 13 / API-33"
  // is cut to "Android OS 13 ", whose third word is "13"; "Linux 6" has two words and comes back
  // whole.
  std::string head = description.substr(0, description.find('/'));
  std::vector<std::string> words;
  std::size_t start = 0;
  // Split at every space, as a plain split does (runs of spaces give empty words).
  for (;;) {
    std::size_t space = head.find(' ', start);
    words.push_back(head.substr(start, space == std::string::npos ? std::string::npos : space - start));
    if (space == std::string::npos) break;
    start = space + 1;
  }
  return words.size() >= 3 ? words[2] : head;
}

OVHeaders OVAPIHelpers::AbTestHeaders(const std::string& address) {
  OVDeviceInfo device = OVDeviceInfo::Collect();
  return {
      {"Content-Type", "application/json"},
      {"User-Agent", device.model},
      {"Authorization", AuthorizationValue(address)},
      {"x-device-id", device.uniqueIdentifier},
      {"x-app-build", Engine::SystemInfo::ApplicationVersion()},
      {"x-os-version", OsVersion(device.operatingSystem)},
  };
}

std::string OVAPIHelpers::CurlCommand(const std::string& address, const OVHeaders& headers) {
  std::string line = "curl " + address + " ";
  for (const auto& [name, value] : headers) {
    // The name is matched exactly, so the header must keep this spelling for its signature to stay
    // out of the printed command.
    const bool secret = name == "Authorization";
    line += "-H " + name + ":\"" + (secret ? std::string("HMAC ***") : value) + "\" ";
  }
  return line;
}

void OVAPIHelpers::GET(const std::string& url, std::function<void(const Engine::HttpResponse&)> done) {
  Engine::HttpRequest request;
  request.url = url;
  request.headers = {{"Content-Type", "application/json"}, {"Authorization", AuthorizationValue(url)}};
  Send(std::move(request), std::move(done));
}

void OVAPIHelpers::POST(const std::string& url, const std::string& body,
                        std::function<void(const Engine::HttpResponse&)> done) {
  Engine::HttpRequest request;
  request.method = Engine::HttpRequest::Method::Post;
  request.url = url;
  request.body = body;
  // The signature covers the very text that is sent, so the body must not be changed after this
  // point.
  request.headers = {{"Content-Type", "application/json"}, {"Authorization", AuthorizationValue(body)}};
  Send(std::move(request), std::move(done));
}

} // namespace Orvane
