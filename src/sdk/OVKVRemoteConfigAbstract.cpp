/*
 * Fetches the A/B-test configuration, combines it with a cache file and hands the resulting values
 * to the remote-configuration manager. FetchData sends the request; a good answer is parsed, at
 * once or on another thread that Update polls, and ends in ApplyResponse. That rereads the cache,
 * replaces its CONFIG entries, settles which A/B test the player is in, merges the values and
 * writes the cache. Every failure goes through HandleFailure, which falls back on the cache alone.
 * The steps share m_cache, m_cacheAbtest and the m_response members, so their order matters.
 */
#include "sdk/OVKVRemoteConfigAbstract.h"

#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/JsonFile.h"
#include "engine/platform/SystemInfo.h"
#include "engine/runtime/Application.h"
#include "sdk/OVABTest.h"
#include "sdk/OVAPIHelpers.h"
#include "sdk/OVAnalytics.h"
#include "sdk/OVCore.h"
#include "sdk/OVCulture.h"
#include "sdk/OVRemoteConfigManager.h"
#include "sdk/OrvaneSDK.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace Orvane {
namespace {

using Json = nlohmann::ordered_json;

// What an answer of the service (and the cache made from it) may hold. No real configuration comes near
// these; past them the first entries are kept, so a huge answer costs a few milliseconds, not seconds.
Engine::JsonFile::Limits AnswerLimits() {
  Engine::JsonFile::Limits limits;
  limits.maxBytes = 16 * 1024 * 1024;
  limits.maxDepth = 64;
  limits.maxEntries = OVKVRemoteConfigAbstract::MaxEntries;
  return limits;
}

// Gives an empty string for anything that is not an object with a text "type". Malformed entries
// thus match neither "CONFIG" nor "ABTEST" and drop out without an exception.
std::string TypeOf(const Json& entry) {
  if (!entry.is_object()) return {};
  auto it = entry.find("type");
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Accepts a whole number as text, integer or float: "7", 7 and 7.0 all give 7. Missing, null or
// empty means the default. Anything else, such as "7.5", falls out of the branches to the throw,
// which ApplyResponse turns into a failed fetch.
int MaturationDays(const Json& test) {
  auto it = test.find("maturationTime");
  if (it == test.end() || it->is_null()) return OVKVRemoteConfigAbstract::DEFAULT_MATURATION_TIME;
  if (it->is_string()) {
    std::string text = it->get<std::string>();
    if (text.empty()) return OVKVRemoteConfigAbstract::DEFAULT_MATURATION_TIME;
    if (auto days = ParseInvariantInt32(text)) return *days;
  } else if (it->is_number_integer()) {
    // Unsigned values are compared as unsigned, because a huge one read as int64 would turn
    // negative and pass for a small number.
    if (it->is_number_unsigned()
            ? it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
            : (it->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
               it->get<std::int64_t>() <= std::numeric_limits<int>::max()))
      return static_cast<int>(it->get<std::int64_t>());
  } else if (it->is_number_float()) {
    double d = it->get<double>();
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) <= std::numeric_limits<int>::max())
      return static_cast<int>(d);
  }
  throw std::runtime_error("\"maturationTime\" " + it->dump() + " is not a whole number of days");
}

} // namespace

std::string OVKVRemoteConfigAbstract::CachePath() { return Engine::DataFolder::File(CacheFileName); }

OVModule* OVKVRemoteConfigAbstract::FindParent() { return OVRemoteConfigManager::Instance(); }

void OVKVRemoteConfigAbstract::OnDestroy() {
  if (m_pendingAnswer.valid()) m_pendingAnswer.wait(); // a parse under way ends before the module goes
  m_pendingAnswer = {};
  m_pendingCallback = nullptr;
  if (m_request)
    if (auto* client = app().GetSystem<Engine::HttpClient>()) client->Cancel(m_request);
  m_request = 0;
  OVModule::OnDestroy();
}

// Can only clear isNewUser. It has to run before the answer is applied, since UpdateCohort uses
// the flag to decide whether the player may join a test.
void OVKVRemoteConfigAbstract::NoteLaunch() {
  if (OrvaneSDK::CurrentSessionNumber() != 1) isNewUser = false;
}

void OVKVRemoteConfigAbstract::EnsureCacheFile() {
  const std::string path = CachePath();
  if (Engine::Files::Exists(path)) return;
  std::string error;
  // The starting content is one entry without a type, which ReadCache drops, so it reads as an
  // empty cache.
  if (!Engine::Files::WriteAtomically(path, R"({"":{}})", &error))
    LogError("Cannot create the remote configuration cache: " + error);
}

// --- request ------------------------------------------------------------------------------------

void OVKVRemoteConfigAbstract::FetchData(FetchCallback callback, const std::string& query) {
  const OVRemoteConfigSettings* settings = OVRemoteConfigManager::Settings();
  const std::string& runUrl = OrvaneSDK::RunOptions().remoteConfigUrl;
  // An address given for this run wins over the settings asset. With neither, the fetch fails
  // before sending, and HandleFailure still applies the cached values.
  m_remoteConfigApi = !runUrl.empty() ? runUrl : settings ? settings->RemoteConfigApi : std::string();
  if (m_remoteConfigApi.empty()) {
    HandleFailure("No A/B-test API address is set (RemoteConfigApi in OVRemoteConfigSettings).", callback);
    return;
  }
  if (OVAPIHelpers::SigningKey().empty()) {
    HandleFailure("No signing key is set (SigningKey in OVMainSettings or QUILLO_SIGNING_KEY).", callback);
    return;
  }
  if (m_request) {
    LogWarning("A fetch is already on its way; this one is not sent.");
    return;
  }
  // The headers are computed from the full address, query included, so the request must go to this
  // very string.
  const std::string address = m_remoteConfigApi + Engine::SystemInfo::ApplicationIdentifier() + query;
  Engine::HttpRequest request;
  request.url = address;
  request.headers = OVAPIHelpers::AbTestHeaders(address);
  request.extraCaFile = OrvaneSDK::RunOptions().caFile;
  if (settings) {
    request.timeoutSeconds = settings->RequestTimeoutSeconds;
    // A zero or negative setting becomes 1 byte; cast directly, a negative one would turn into an
    // enormous limit.
    request.maxResponseBytes = static_cast<std::size_t>(std::max<long long>(settings->MaxResponseBytes, 1));
  }
  if (const auto& timeout = OrvaneSDK::RunOptions().requestTimeoutSeconds) {
    request.timeoutSeconds = *timeout;
    request.connectTimeoutSeconds = *timeout;
  }
  Log("Request sent : " + OVAPIHelpers::CurlCommand(address, request.headers));

  // The handler reaches the module through this reference and gives up when Get() returns null, so
  // a late answer does not touch a module that is gone.
  Engine::Ref<OVKVRemoteConfigAbstract> self(this);
  m_request = Engine::HttpClient::For(app()).Send(std::move(request), [self, callback](const Engine::HttpResponse& r) {
    OVKVRemoteConfigAbstract* module = self.Get();
    if (!module) return;
    // Cleared before the answer is handled, so that the callback can start another fetch.
    module->m_request = 0;
    if (r.ok())
      module->HandleResponseOffFrame(r.body, callback);
    else
      module->HandleFailure("The A/B-test request failed: " + r.Describe(), callback);
  });
}

// --- success ------------------------------------------------------------------------------------

OVKVRemoteConfigAbstract::ParsedAnswer OVKVRemoteConfigAbstract::ParseAnswer(const std::string& body) {
  // Uses no module state, which is what lets it run on another thread.
  ParsedAnswer answer;
  answer.parsed = Engine::JsonFile::Parse(body, answer.json, AnswerLimits());
  return answer;
}

void OVKVRemoteConfigAbstract::HandleResponse(const std::string& body, const FetchCallback& callback) {
  ApplyResponse(body, ParseAnswer(body), callback);
}

void OVKVRemoteConfigAbstract::HandleResponseOffFrame(std::string body, FetchCallback callback) {
  // There is room for one pending parse, so an answer arriving while another is being read is
  // handled at once, whatever its size.
  if (body.size() <= InlineParseBytes || m_pendingAnswer.valid()) {
    HandleResponse(body, callback);
    return;
  }
  // Reading the text of a huge answer takes tens of milliseconds however few of its entries are kept.
  m_pendingBody = std::move(body);
  m_pendingCallback = std::move(callback);
  // The lambda owns its copy of the text, so the parsing thread shares nothing with m_pendingBody.
  auto parse = [text = m_pendingBody] { return ParseAnswer(text); };
  try {
    m_pendingAnswer = std::async(std::launch::async, parse);
  } catch (const std::system_error&) {
    // No threads here (a browser page): the answer is read in the next Update, on the frame.
    m_pendingAnswer = std::async(std::launch::deferred, parse);
  }
}

void OVKVRemoteConfigAbstract::Update() {
  if (!m_pendingAnswer.valid()) return;
  const std::future_status status = m_pendingAnswer.wait_for(std::chrono::seconds(0));
  // A deferred parse never becomes ready by itself; it is let through so that get() below runs it
  // here.
  if (status != std::future_status::ready && status != std::future_status::deferred) return;
  ParsedAnswer answer = m_pendingAnswer.get();
  // The pending members are emptied before the answer is applied, because the callback may start a
  // fetch that fills them again.
  const std::string body = std::move(m_pendingBody);
  const FetchCallback callback = std::move(m_pendingCallback);
  m_pendingBody.clear();
  m_pendingCallback = nullptr;
  ApplyResponse(body, std::move(answer), callback);
}

void OVKVRemoteConfigAbstract::ApplyResponse(const std::string& body, ParsedAnswer answer,
                                             const FetchCallback& callback) {
  m_responseInfo = body;
  try {
    // The cache is read first because UpdateCohort compares the cached test with the response's.
    ReadCache();
    ParseResponse(std::move(answer));

    // The cached configuration becomes exactly the response's.
    Json kept = Json::object();
    // With a cache of CONFIG A and ABTEST T and a response of CONFIG B, T is kept, A goes and B is
    // added after T.
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it)
      if (TypeOf(it.value()) != "CONFIG") kept.emplace(it.key(), std::move(it.value()));
    m_cache = std::move(kept);
    for (const Json& config : m_responseConfigs)
      m_cache[config["name"].get<std::string>()] = config;

    // The test must be settled before MergeCache, which lays its parameters over the rest, and
    // before SetCurrentABTest announces it.
    UpdateCohort();
    MergeCache();
    SetCurrentABTest();
  } catch (const std::exception& e) {
    // Nothing has been written to disk yet, so HandleFailure rereads the previous cache and the
    // half-updated m_cache is discarded.
    HandleFailure(std::string("The A/B-test response cannot be used: ") + e.what(), callback);
    return;
  }
  WriteCache();

  Log("Fetch OK");
  const OVMainSettings* main = OVCore::Settings();
  if (!main || main->ApiKey.empty()) LogError("Kelvane's API Key is missing in OVMainSettings.");
  for (const Json& config : m_responseConfigs)
    Log(config.dump());
  if (m_responseAbtest)
    for (auto it = m_responseAbtest->begin(); it != m_responseAbtest->end(); ++it)
      Log(it.key() + " : " + JsonText(it.value()));

  InitializationComplete(true);
  if (callback) callback(true);
}

// Rebuilds the cache members from disk. A missing file means an empty cache. If several ABTEST
// entries are stored, the last becomes the current one, together with the key needed to erase it
// later.
void OVKVRemoteConfigAbstract::ReadCache() {
  m_cache = Json::object();
  m_cacheAbtest.reset();
  m_cacheAbtestKey.clear();
  m_cacheConfigs.clear();
  const std::string path = CachePath();
  Json cache;
  const Engine::JsonFile::Read read = Engine::JsonFile::ReadFile(path, cache, AnswerLimits());
  if (read.status == Engine::JsonFile::Read::Status::Missing) return;
  if (!read.ok() || !cache.is_object()) {
    // The unreadable file is moved away, since the next WriteCache would otherwise replace it.
    const std::string aside = Engine::Files::SetAside(path);
    LogError((read.ok() ? path + " is not a JSON object" : read.error) + "; it is kept as " + aside +
             " and the cache starts empty.");
    return;
  }
  if (read.dropped)
    LogWarning(std::to_string(read.dropped) + " entries of " + path + " past the first " + std::to_string(MaxEntries) +
               " of an object or list are left out.");
  // Keys are collected first and erased after the loop, because erasing from the JSON object while
  // walking it would invalidate the iterator.
  std::vector<std::string> dropped;
  for (auto it = cache.begin(); it != cache.end(); ++it) {
    std::string type = TypeOf(it.value());
    if (type == "ABTEST") {
      m_cacheAbtest = it.value();
      m_cacheAbtestKey = it.key();
    } else if (type == "CONFIG") {
      m_cacheConfigs.push_back(it.value());
    } else {
      dropped.push_back(it.key());
    }
  }
  for (const std::string& key : dropped)
    cache.erase(key);
  m_cache = std::move(cache);
}

// Throws when the answer as a whole is unusable, but only skips a single bad entry. For an object,
// the outer keys are ignored; an entry is known by its "name".
void OVKVRemoteConfigAbstract::ParseResponse(ParsedAnswer answer) {
  m_responseConfigs.clear();
  m_responseAbtest.reset();
  if (!answer.parsed.ok) throw std::runtime_error("the response is " + answer.parsed.error);
  if (answer.parsed.dropped)
    LogWarning(std::to_string(answer.parsed.dropped) + " entries of the response past the first " +
               std::to_string(MaxEntries) + " of an object or list are left out.");
  Json response = std::move(answer.json);
  std::vector<Json> entries;
  if (response.is_array()) {
    for (Json& e : response)
      entries.push_back(std::move(e));
  } else if (response.is_object()) {
    for (auto it = response.begin(); it != response.end(); ++it)
      entries.push_back(std::move(it.value()));
  } else {
    throw std::runtime_error("the response is neither a list nor an object of entries");
  }
  for (Json& entry : entries) {
    Log(entry.dump());
    std::string type = TypeOf(entry);
    if (type != "CONFIG" && type != "ABTEST") continue; // other entries are not ours to read
    auto name = entry.find("name");
    // The name becomes the cache key, and later steps read it as text without checking again.
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty()) {
      LogWarning("A " + type + " entry without a \"name\" is ignored.");
      continue;
    }
    if (auto params = entry.find("params"); params != entry.end() && !params->is_object()) {
      LogWarning("The entry \"" + name->get<std::string>() +
                 "\" has \"params\" that are not an object; it is ignored.");
      continue;
    }
    // Every valid CONFIG entry is kept, while a later ABTEST replaces an earlier one.
    if (type == "CONFIG")
      m_responseConfigs.push_back(std::move(entry));
    else
      m_responseAbtest = std::move(entry);
  }
}

// Only a new user joins the response's test, with its start stamped now. A returning user keeps
// the cached test until it is canceled or its time is up, and is not moved to another.
void OVKVRemoteConfigAbstract::UpdateCohort() {
  if (isNewUser) {
    if (!m_responseAbtest) {
      Log("Response doesn't contain any A/B Test");
      return;
    }
    const std::string name = (*m_responseAbtest)["name"].get<std::string>();
    Log("Attribution changed with new A/B Test : " + name);
    m_cacheAbtest = *m_responseAbtest;
    OVAnalytics::NewDesignEvent("RemoteConfigCohort:" + MemberText(*m_cacheAbtest, "id"), 0);
    (*m_cacheAbtest)["startTs"] = FormatInvariantDateTime(Engine::Clock::LocalNow());
    // Stored last, so that it is the A/B test a later launch finds in the cache.
    m_cache.erase(name);
    // The erase above is needed because ordered_json keeps insertion order: assigning to an
    // existing key would leave the test in its old place.
    m_cache[name] = *m_cacheAbtest;
    m_cacheAbtestKey = name;
    return;
  }
  if (!m_cacheAbtest) return;
  if (IsValid(*m_cacheAbtest)) {
    // A cancellation counts only when the response names the same test; a different test in the
    // response leaves the cached one alone.
    if (m_responseAbtest && MemberText(*m_responseAbtest, "name") == MemberText(*m_cacheAbtest, "name") &&
        MemberText(*m_responseAbtest, "status") == "CANCELED") {
      Log("A/B Test " + MemberText(*m_cacheAbtest, "name") + " was canceled; it is removed.");
      m_cache.erase(m_cacheAbtestKey);
      m_cacheAbtest.reset();
    }
  } else {
    Log("A/B Test " + MemberText(*m_cacheAbtest, "name") + " is over; it is removed.");
    m_cache.erase(m_cacheAbtestKey);
    m_cacheAbtest.reset();
  }
}

bool OVKVRemoteConfigAbstract::IsValid(const Json& test) {
  return MemberText(test, "status") != "CANCELED" && IsMaturing(test);
}

// A start of "05/31/2024 14:03:07" and 7 days end at 06/07/2024 14:03:07, and at that second the
// test is already over. A test without a start date is not maturing.
bool OVKVRemoteConfigAbstract::IsMaturing(const Json& test) {
  const std::string startText = MemberText(test, "startTs");
  if (startText.empty()) return false;
  const std::int64_t now = Engine::Clock::LocalNow();
  std::optional<std::int64_t> start = ParseInvariantDateTime(startText);
  if (!start) {
    LogWarning("Current date is not stored with InvariantCulture format!");
    start = OVCulture::Current().ParseDateTime(startText);
    if (!start) {
      LogError("The start date \"" + startText + "\" cannot be read; the test counts from now.");
      start = now;
    }
  }
  // Widened before multiplying, as 24856 days in seconds already exceed a 32-bit int.
  const std::int64_t end = *start + static_cast<std::int64_t>(MaturationDays(test)) * 86400;
  return now < end;
}

void OVKVRemoteConfigAbstract::MergeCache() {
  OVRemoteConfigManager* store = OVRemoteConfigManager::Instance();
  if (!store) return;
  // Configuration entries from the last to the first, the A/B test last: its parameters win.
  std::vector<const Json*> order;
  // For a cache holding A, B and test T, the order is B, A, T. The pointers refer into m_cache and
  // m_cacheAbtest, so neither may change until the loop below ends.
  for (auto it = m_cache.rbegin(); it != m_cache.rend(); ++it)
    if (TypeOf(it.value()) != "ABTEST") order.push_back(&it.value());
  if (m_cacheAbtest) order.push_back(&*m_cacheAbtest);
  for (const Json* entry : order) {
    if (!entry->is_object()) continue;
    if (auto params = entry->find("params"); params != entry->end()) {
      if (!params->is_object()) {
        LogWarning("Cached \"params\" that are not an object are ignored.");
        continue;
      }
      for (auto it = params->begin(); it != params->end(); ++it)
        store->MergeValue(it.key(), it.value());
    } else if (auto name = entry->find("param_name"); name != entry->end()) {
      // An entry without "params" may carry a single value as "param_name" and "param_value"; a
      // missing value is merged as null.
      auto value = entry->find("param_value");
      store->MergeValue(JsonText(*name), value != entry->end() ? *value : Json());
    }
  }
}

void OVKVRemoteConfigAbstract::SetCurrentABTest() {
  if (!m_cacheAbtest) {
    Log("No current A/B Test running.");
    return;
  }
  if (OVRemoteConfigManager* store = OVRemoteConfigManager::Instance())
    store->SetCurrentABTest(OVABTest::FromJson(*m_cacheAbtest));
}

bool OVKVRemoteConfigAbstract::WriteCache() {
  std::string error;
  // The replace handler substitutes invalid UTF-8, where the default would throw; ApplyResponse
  // calls this outside its try block.
  if (Engine::Files::WriteAtomically(CachePath(), m_cache.dump(-1, ' ', false, Json::error_handler_t::replace), &error))
    return true;
  LogError("Cannot write the remote configuration cache: " + error);
  return false;
}

// --- failure ------------------------------------------------------------------------------------

void OVKVRemoteConfigAbstract::HandleFailure(const std::string& error, const FetchCallback& callback) {
  Log("Fetch KO");
  // Reading from disk again discards whatever a failed response left in the members, so the values
  // merged next are those of the stored cache.
  ReadCache();
  MergeCache();
  SetCurrentABTest();
  LogWarning(error);
  // Reported only after the cached values are in the store, so the callback and whatever waits for
  // this module find them there.
  InitializationComplete(false);
  if (callback) callback(false);
}

} // namespace Orvane
