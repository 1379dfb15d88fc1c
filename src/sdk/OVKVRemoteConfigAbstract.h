#pragma once
// What both A/B-test fetchers share: the signed request to the publisher's A/B-test API, the handling of its
// answer (configuration entries, the player's cohort, the merge into the value store), the cache file
// "remoteConfig.json" in the data folder and the fall-back to that cache when the service cannot be had.
#include "engine/platform/HttpClient.h"
#include "engine/platform/JsonFile.h"
#include "sdk/OVModule.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace Orvane {

class OVRemoteConfigManager;

class OVKVRemoteConfigAbstract : public OVModule {
public:
  using FetchCallback = std::function<void(bool success)>;
  static constexpr int DEFAULT_MATURATION_TIME = 7; // days
  static constexpr const char* CacheFileName = "remoteConfig.json";
  // Entries of one object or list of an answer (or of the cache) that are read; the rest are left out.
  static constexpr std::size_t MaxEntries = 1024;
  static std::string CachePath();

  // Asks the service (or fails at once when no address or signing key is set); `query` is appended to the
  // address ("?network=...").
  void FetchData(FetchCallback callback, const std::string& query = {});
  // The answer of a successful request (also the way in for responses from elsewhere), handled at once.
  void HandleResponse(const std::string& body, const FetchCallback& callback);
  // The same for the answers of the service: a large one is parsed on a worker thread and handled in a
  // later frame, so that no frame waits for it; a small one is handled at once.
  void HandleResponseOffFrame(std::string body, FetchCallback callback);
  static constexpr std::size_t InlineParseBytes = 64 * 1024;
  bool answerPending() const { return m_pendingAnswer.valid(); }
  // The service could not be had: the cached values apply.
  void HandleFailure(const std::string& error, const FetchCallback& callback);

  bool isNewUser = true;
  const std::string& responseInfo() const { return m_responseInfo; }
  const std::string& remoteConfigApi() const { return m_remoteConfigApi; }
  bool requestInFlight() const { return m_request != 0; }

protected:
  OVModule* FindParent() override;
  void OnDestroy() override;
  // Creates the cache file holding {"": {}} when there is none.
  void EnsureCacheFile();
  // Called by the fetchers' initialisation: a returning player joins no new test.
  void NoteLaunch();

private:
  void ReadCache();
  struct ParsedAnswer {
    nlohmann::ordered_json json;
    Engine::JsonFile::Parsed parsed;
  };
  static ParsedAnswer ParseAnswer(const std::string& body);
  void ApplyResponse(const std::string& body, ParsedAnswer answer, const FetchCallback& callback);
  void ParseResponse(ParsedAnswer answer);
  void Update() override;
  void UpdateCohort();
  bool IsValid(const nlohmann::ordered_json& test);
  bool IsMaturing(const nlohmann::ordered_json& test);
  void MergeCache();
  void SetCurrentABTest();
  bool WriteCache();

  std::string m_remoteConfigApi;
  nlohmann::ordered_json m_cache = nlohmann::ordered_json::object();
  std::optional<nlohmann::ordered_json> m_cacheAbtest;
  std::string m_cacheAbtestKey; // the cache member that holds it
  std::optional<nlohmann::ordered_json> m_responseAbtest;
  std::vector<nlohmann::ordered_json> m_cacheConfigs;
  std::vector<nlohmann::ordered_json> m_responseConfigs;
  std::string m_responseInfo;
  Engine::HttpClient::RequestId m_request = 0;
  std::future<ParsedAnswer> m_pendingAnswer; // a large answer being parsed off the frame
  std::string m_pendingBody;
  FetchCallback m_pendingCallback;
};

} // namespace Orvane
