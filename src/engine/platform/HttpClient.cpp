/*
 * Runs HTTP requests through libcurl's multi interface, driven by repeated calls to Poll. Send
 * records a Transfer and gives its easy handle to the multi handle; Poll moves the network along,
 * has Finish turn each result into an HttpResponse, then calls the handlers. Requests that fail
 * inside Send take the same way out, so a handler runs from Poll and never from Send. Cancelling a
 * request, or destroying the client, drops it without calling its handler.
 */
#include "engine/platform/HttpClient.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/runtime/Application.h"

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <mutex>

namespace Engine {

// One request, from Send until its handler is called. curl holds pointers to this object and to
// its error buffer, so it must keep its address while `easy` is set; that is why the list stores
// unique pointers. A null `easy` means that there is no curl handle left to release.
struct HttpClient::Transfer {
  RequestId id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  Callback done;
  HttpRequest request;
  HttpResponse response;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  bool tooLarge = false;
  bool caFileFailed = false;
  std::string caPem; // the extra certificate authority's file, read once when the request is sent
  bool finished = false;
};

namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Clean(const std::string& text) {
  // A header value with a line break would let outside text add headers of its own.
  std::string out = text;
  for (char& c : out)
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  return out;
}

// Returning fewer bytes than were offered makes curl abort, and tooLarge tells MapError why. The
// check comes before the append, so the body never passes the limit: with 90 bytes held and a
// limit of 100, a chunk of 10 is taken and one of 20 refused.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<HttpClient::Transfer*>(user);
  std::size_t bytes = size * count;
  if (t->response.body.size() + bytes > t->request.maxResponseBytes) {
    t->tooLarge = true;
    return 0; // aborts the transfer
  }
  t->response.body.append(data, bytes);
  return bytes;
}

// Adds the request's extra certificate authority to the system's trust store of this connection.
CURLcode OnSslContext(CURL*, void* sslContext, void* user) {
  auto* t = static_cast<HttpClient::Transfer*>(user);
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
  BIO* bio = BIO_new_mem_buf(t->caPem.data(), static_cast<int>(t->caPem.size()));
  if (!bio) {
    t->caFileFailed = true;
    return CURLE_SSL_CACERT_BADFILE;
  }
  int added = 0;
  // A PEM file may hold several certificates; each read continues where the last one stopped. The
  // store takes its own reference, so ours is released every time.
  while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
    if (X509_STORE_add_cert(store, cert) == 1) ++added;
    X509_free(cert);
  }
  BIO_free(bio);
  // Without a single added certificate the connection fails, rather than going on with the
  // system's authorities alone.
  if (added == 0) {
    t->caFileFailed = true;
    return CURLE_SSL_CACERT_BADFILE;
  }
  return CURLE_OK;
}

// The flags are tested before the code, because curl's own code for these aborts is less exact. A
// 404 or 500 arrives with CURLE_OK and so counts as None: callers must look at the status too.
HttpResponse::Error MapError(CURLcode code, const HttpClient::Transfer& t) {
  if (t.tooLarge) return HttpResponse::Error::TooLarge;
  if (t.caFileFailed) return HttpResponse::Error::Tls;
  switch (code) {
  case CURLE_OK:
    return HttpResponse::Error::None;
  case CURLE_UNSUPPORTED_PROTOCOL:
  case CURLE_URL_MALFORMAT:
    return HttpResponse::Error::InvalidRequest;
  case CURLE_COULDNT_RESOLVE_HOST:
  case CURLE_COULDNT_RESOLVE_PROXY:
  case CURLE_COULDNT_CONNECT:
    return HttpResponse::Error::Connect;
  case CURLE_OPERATION_TIMEDOUT:
    return HttpResponse::Error::Timeout;
  case CURLE_PEER_FAILED_VERIFICATION:
  case CURLE_SSL_CONNECT_ERROR:
  case CURLE_SSL_CACERT_BADFILE:
  case CURLE_SSL_CERTPROBLEM:
  case CURLE_SSL_CIPHER:
  case CURLE_SSL_ISSUER_ERROR:
  case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
  case CURLE_USE_SSL_FAILED:
    return HttpResponse::Error::Tls;
  default:
    return HttpResponse::Error::Transfer;
  }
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

// Rounds to the nearest millisecond: 0.0016 s becomes 1.6 + 0.5 = 2.1, cut to 2. Zero or less
// gives 0, which curl reads as no overall limit for the total time and as its built-in default for
// connecting.
long ToMs(double seconds) { return seconds <= 0 ? 0 : static_cast<long>(seconds * 1000.0 + 0.5); }

} // namespace

std::string HttpResponse::Describe() const {
  if (error == Error::None) return "HTTP " + std::to_string(status);
  std::string text = ErrorName(error);
  if (!errorMessage.empty()) text += ": " + errorMessage;
  return text;
}

HttpClient::HttpClient() {
  GlobalInit();
  m_multi = curl_multi_init();
}

// Easy handles must leave the multi handle before they are cleaned up, and the multi handle goes
// last.
HttpClient::~HttpClient() {
  for (auto& t : m_transfers) {
    if (t->easy) {
      curl_multi_remove_handle(static_cast<CURLM*>(m_multi), t->easy);
      curl_easy_cleanup(t->easy);
    }
    curl_slist_free_all(t->headers);
  }
  m_transfers.clear();
  if (m_multi) curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

// The first call creates the client and hands it to the application; later calls find that same
// one, so its users share one transfer list.
HttpClient& HttpClient::For(Application& app) {
  if (auto* existing = app.GetSystem<HttpClient>()) return *existing;
  auto client = std::make_unique<HttpClient>();
  // Headless frames stand for 1/60 s each but take far less: let a frame wait that long for the network.
  if (app.headless()) client->SetFrameWaitMs(16);
  return static_cast<HttpClient&>(app.AddSystem(std::move(client)));
}

HttpClient::RequestId HttpClient::Send(HttpRequest request, Callback done) {
  auto transfer = std::make_unique<Transfer>();
  Transfer& t = *transfer;
  t.id = ++m_nextId;
  t.done = std::move(done);
  t.request = std::move(request);
  // Queued before anything can fail, so that Poll finds an entry from which to deliver the error.
  // `t` stays valid, as only the pointer to it moves.
  m_transfers.push_back(std::move(transfer));

  // Fits only a handle that is not in the multi handle, since it cleans up without removing it
  // first. The caller still gets an ordinary id.
  auto fail = [&](HttpResponse::Error error, std::string message) {
    t.response.error = error;
    t.response.errorMessage = std::move(message);
    t.finished = true;
    if (t.easy) {
      curl_easy_cleanup(t.easy);
      t.easy = nullptr;
    }
    return t.id;
  };
  if (!m_multi) return fail(HttpResponse::Error::Transfer, "HTTP is not available");
  t.easy = curl_easy_init();
  if (!t.easy) return fail(HttpResponse::Error::Transfer, "cannot create a transfer");

  CURL* e = t.easy;
  const char* protocols = t.request.httpsOnly ? "https" : "http,https";
  curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  // A redirect is not followed: the caller receives the 3xx response itself.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ToMs(t.request.timeoutSeconds));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ToMs(t.request.connectTimeoutSeconds));
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  // Lets Poll get from a finished easy handle back to its Transfer.
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  if (!t.request.extraCaFile.empty()) {
    // Read here, once, as a regular file only: a pipe named as the CA file must not stall the frame loop.
    constexpr std::size_t MaxCaFileBytes = 4 * 1024 * 1024;
    Files::ReadResult ca = Files::ReadRegular(t.request.extraCaFile, MaxCaFileBytes);
    if (!ca.ok())
      return fail(HttpResponse::Error::Tls,
                  "cannot use the CA file: " +
                      (ca.error.empty() ? "'" + t.request.extraCaFile + "' does not exist" : ca.error));
    t.caPem = std::move(ca.bytes);
    curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &OnSslContext);
    curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &t);
  }
  if (t.request.method == HttpRequest::Method::Post) {
    // The size has to be set before the copy: curl then copies exactly that many bytes, so a body
    // containing zero bytes is not cut at the first one.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t.request.body.size()));
    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, t.request.body.c_str());
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  for (const auto& [name, value] : t.request.headers) {
    std::string cleanName = Clean(name);
    // A header with an unusable name is left out, and the request goes ahead without it.
    if (cleanName.empty() || cleanName.find(':') != std::string::npos) continue;
    std::string line = cleanName + ": " + Clean(value);
    // On failure the append returns null and leaves the old list intact, so the head is replaced
    // only on success.
    if (curl_slist* grown = curl_slist_append(t.headers, line.c_str())) t.headers = grown;
  }
  if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);

  if (curl_multi_add_handle(static_cast<CURLM*>(m_multi), e) != CURLM_OK)
    return fail(HttpResponse::Error::Transfer, "cannot start the transfer");
  return t.id;
}

// An unknown or already delivered id is ignored. Handlers may call this, even with their own id,
// because Poll takes an entry off the list before calling its handler.
void HttpClient::Cancel(RequestId id) {
  auto it = std::find_if(m_transfers.begin(), m_transfers.end(), [&](const auto& t) { return t->id == id; });
  if (it == m_transfers.end()) return;
  Transfer& t = **it;
  if (t.easy) {
    curl_multi_remove_handle(static_cast<CURLM*>(m_multi), t.easy);
    curl_easy_cleanup(t.easy);
  }
  curl_slist_free_all(t.headers);
  m_transfers.erase(it);
}

// Counts finished requests whose handler is still to be called, but not the one whose handler is
// running.
std::size_t HttpClient::pendingCount() const { return m_transfers.size(); }

// Everything needed from the easy handle is read before its cleanup. On an error the partial body
// is dropped, though the status stays set if one had arrived; without a response it is 0.
void HttpClient::Finish(Transfer& t, int code) {
  auto curlCode = static_cast<CURLcode>(code);
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  t.response.status = status;
  t.response.error = MapError(curlCode, t);
  if (t.response.error != HttpResponse::Error::None) {
    if (t.tooLarge)
      t.response.errorMessage = "more than " + std::to_string(t.request.maxResponseBytes) + " bytes";
    else if (t.caFileFailed)
      t.response.errorMessage = "cannot read a certificate from the CA file " + t.request.extraCaFile;
    else
      t.response.errorMessage = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(curlCode);
    t.response.body.clear();
  }
  curl_multi_remove_handle(static_cast<CURLM*>(m_multi), t.easy);
  curl_easy_cleanup(t.easy);
  t.easy = nullptr;
  curl_slist_free_all(t.headers);
  t.headers = nullptr;
  t.finished = true;
}

void HttpClient::Poll(int waitMs) {
  if (m_polling || m_transfers.empty()) return; // a completion handler may call back in here
  m_polling = true;
  auto* multi = static_cast<CURLM*>(m_multi);
  bool active = std::any_of(m_transfers.begin(), m_transfers.end(), [](const auto& t) { return !t->finished; });
  if (active && multi) {
    int running = 0;
    curl_multi_perform(multi, &running);
    // Waits only while something is still running, for at most waitMs, then performs again to take
    // in what arrived. With waitMs at 0 a call makes one step and does not wait.
    if (running > 0 && waitMs > 0) {
      curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
      curl_multi_perform(multi, &running);
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      // The result is passed by value, since removing the handle in Finish invalidates `msg`.
      if (t) Finish(*t, msg->data.result);
    }
  }
  // Ids are collected first because handlers may Send or Cancel, which changes m_transfers and
  // would break a loop over it. A request that fails at once inside a handler is delivered by the
  // next Poll.
  std::vector<RequestId> finished;
  for (const auto& t : m_transfers)
    if (t->finished) finished.push_back(t->id);
  for (RequestId id : finished) {
    // Looked up again: an earlier handler may have cancelled this one.
    auto it = std::find_if(m_transfers.begin(), m_transfers.end(), [&](const auto& t) { return t->id == id; });
    if (it == m_transfers.end()) continue;
    // Owned here during the call, so the response lives until the handler returns, whatever the
    // handler does to the list.
    std::unique_ptr<Transfer> t = std::move(*it);
    m_transfers.erase(it);
    if (t->done) {
      // Catching here lets the remaining handlers run and m_polling be reset; left set, it would
      // make every later Poll return at once.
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
