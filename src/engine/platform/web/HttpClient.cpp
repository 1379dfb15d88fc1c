// HTTP in the browser: the page's own fetch (emscripten_fetch) carries every transfer, so the browser's
// rules apply (CORS, its certificate store: an extra CA file means nothing here and is refused). Completions
// arrive from the browser's event loop between frames and are handed to the game from Poll, as on the desktop.
#include "engine/platform/HttpClient.h"

#include "engine/core/Log.h"
#include "engine/runtime/Application.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

namespace Engine {

// One request from Send until Poll delivers it or Cancel drops it. It lives on the heap, so its
// address, which the fetch carries as userData, stays the same when m_transfers grows or shrinks.
struct HttpClient::Transfer {
  RequestId id = 0;
  Callback done;
  HttpRequest request;
  HttpResponse response;
  // Non-null only while the browser is working on the request; the destructor and Cancel use it to
  // tell whether something must be orphaned.
  emscripten_fetch_t* fetch = nullptr;
  std::vector<std::string> headerStore; // keeps the strings the header array points at alive
  std::vector<const char*> headerArray;
  // Set by OnDone or by a failed Send; Poll delivers only transfers that have it.
  bool finished = false;
};

namespace {

// A line break in a header could start another header, and a zero byte would cut the C string
// short, so each becomes a space.
std::string Clean(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  return out;
}

const char* ErrorName(HttpResponse::Error e) {
  switch (e) {
  case HttpResponse::Error::None:
    return "none";
  case HttpResponse::Error::InvalidRequest:
    return "invalid request";
  case HttpResponse::Error::Connect:
    return "cannot connect";
  case HttpResponse::Error::Tls:
    return "TLS failure";
  case HttpResponse::Error::Timeout:
    return "timeout";
  case HttpResponse::Error::TooLarge:
    return "response too large";
  case HttpResponse::Error::Cancelled:
    return "cancelled";
  case HttpResponse::Error::Transfer:
    return "transfer failed";
  }
  return "?";
}

// rfind with position 0 tests only the start of the string instead of searching all of it.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Serves both success and error callbacks, so an HTTP failure such as 404 is recorded as an answer
// with its status and body, not as a transfer error. It only stores the result; the game's
// callback waits for Poll.
void OnDone(emscripten_fetch_t* fetch) {
  auto* t = static_cast<HttpClient::Transfer*>(fetch->userData);
  // An orphaned fetch has null userData: its result is dropped and only the close below remains.
  if (t && t->fetch == fetch) {
    t->response.status = fetch->status;
    if (fetch->status == 0) {
      // The browser says nothing more on purpose (CORS, offline, refused): all of it is "cannot connect".
      t->response.error = HttpResponse::Error::Connect;
      t->response.errorMessage = fetch->statusText[0] ? fetch->statusText : "the browser refused or could not connect";
    } else if (fetch->numBytes > t->request.maxResponseBytes) {
      t->response.error = HttpResponse::Error::TooLarge;
      t->response.errorMessage = "more than " + std::to_string(t->request.maxResponseBytes) + " bytes";
    } else {
      t->response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    // Cleared before the close below, so neither Cancel nor the destructor touches a closed fetch.
    t->fetch = nullptr;
    t->finished = true;
  }
  emscripten_fetch_close(fetch);
}

} // namespace

std::string HttpResponse::Describe() const {
  if (error == Error::None) return "HTTP " + std::to_string(status);
  std::string text = ErrorName(error);
  if (!errorMessage.empty()) text += ": " + errorMessage;
  return text;
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
  // A fetch in flight cannot be closed safely (the browser still completes it and calls back into freed
  // memory): it is orphaned instead, and closed by its own completion.
  for (auto& t : m_transfers)
    if (t->fetch) t->fetch->userData = nullptr;
  m_transfers.clear();
}

// Creates the client on first use and hands it to the application, which owns it from then on.
HttpClient& HttpClient::For(Application& app) {
  if (auto* existing = app.GetSystem<HttpClient>()) return *existing;
  return static_cast<HttpClient&>(app.AddSystem(std::make_unique<HttpClient>()));
}

// Queues the transfer before checking it, so a refused request also gets an id and reports its
// error through Poll. The callback therefore never runs inside Send, and the caller has the id
// before any result.
HttpClient::RequestId HttpClient::Send(HttpRequest request, Callback done) {
  auto transfer = std::make_unique<Transfer>();
  Transfer& t = *transfer;
  t.id = ++m_nextId;
  t.done = std::move(done);
  t.request = std::move(request);
  m_transfers.push_back(std::move(transfer));

  auto fail = [&](HttpResponse::Error error, std::string message) {
    t.response.error = error;
    t.response.errorMessage = std::move(message);
    t.finished = true;
    return t.id;
  };
  const bool https = StartsWith(t.request.url, "https://");
  if (!https && !(StartsWith(t.request.url, "http://") && !t.request.httpsOnly))
    return fail(HttpResponse::Error::InvalidRequest,
                "only " + std::string(t.request.httpsOnly ? "https" : "http(s)") + " addresses are fetched");
  if (!t.request.extraCaFile.empty())
    return fail(HttpResponse::Error::Tls, "a browser trusts only its own certificate store");

  for (const auto& header : t.request.headers) {
    std::string name = Clean(header.first);
    // A header without a name, or with a colon in it, is left out while the request still goes
    // ahead.
    if (name.empty() || name.find(':') != std::string::npos) continue;
    t.headerStore.push_back(name);
    t.headerStore.push_back(Clean(header.second));
  }
  // Pointers are taken only once headerStore is complete, since a growing vector moves its
  // strings. The array alternates name and value and ends with null.
  for (const std::string& s : t.headerStore)
    t.headerArray.push_back(s.c_str());
  t.headerArray.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, t.request.method == HttpRequest::Method::Post ? "POST" : "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  // Seconds become milliseconds, so 3 gives 3000; zero or less sets no timeout.
  attr.timeoutMSecs = t.request.timeoutSeconds <= 0 ? 0 : static_cast<unsigned long>(t.request.timeoutSeconds * 1000);
  attr.requestHeaders = t.headerArray.data();
  if (t.request.method == HttpRequest::Method::Post) {
    attr.requestData = t.request.body.data();
    attr.requestDataSize = t.request.body.size();
  }
  attr.userData = &t;
  attr.onsuccess = &OnDone;
  attr.onerror = &OnDone;
  t.fetch = emscripten_fetch(&attr, t.request.url.c_str());
  if (!t.fetch) return fail(HttpResponse::Error::Transfer, "the browser would not start the transfer");
  return t.id;
}

// The callback of a cancelled request is never called. An unknown or already delivered id does
// nothing.
void HttpClient::Cancel(RequestId id) {
  auto it = std::find_if(m_transfers.begin(), m_transfers.end(), [&](const auto& t) { return t->id == id; });
  if (it == m_transfers.end()) return;
  if ((*it)->fetch) (*it)->fetch->userData = nullptr; // orphaned: closed by its own completion
  m_transfers.erase(it);
}

// Counts finished transfers too, until Poll has delivered them.
std::size_t HttpClient::pendingCount() const { return m_transfers.size(); }

void HttpClient::Finish(Transfer&, int) {}

void HttpClient::Poll(int) {
  // The flag keeps a callback that calls Poll from starting a second round inside the first.
  if (m_polling || m_transfers.empty()) return;
  m_polling = true;
  // Callbacks may call Send or Cancel and so change m_transfers; ids stay valid through that where
  // iterators would not.
  std::vector<RequestId> finished;
  for (const auto& t : m_transfers)
    if (t->finished) finished.push_back(t->id);
  for (RequestId id : finished) {
    auto it = std::find_if(m_transfers.begin(), m_transfers.end(), [&](const auto& t) { return t->id == id; });
    // An earlier callback in this round may have cancelled this one.
    if (it == m_transfers.end()) continue;
    // Taken out of the list before the callback runs, so cancelling its own id there finds nothing
    // and the response stays alive until the call returns.
    std::unique_ptr<Transfer> t = std::move(*it);
    m_transfers.erase(it);
    if (t->done) {
      try {
        t->done(t->response);
      } catch (const std::exception& ex) {
        Log::Error("http", "a completion handler threw: {}", ex.what());
      }
    }
  }
  m_polling = false;
}

} // namespace Engine
