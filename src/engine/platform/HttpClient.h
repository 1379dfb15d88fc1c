#pragma once
// HTTP(S) requests for the game without ever blocking a frame: transfers run on a libcurl multi handle that
// the frame loop advances once per frame (platform-events step), and every completion is delivered on the
// main thread from there. Peer and host verification are always on; a request may name an extra certificate
// authority (a PEM file) that is trusted in addition to the system's.
#include "engine/core/EngineSystem.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

class Application;

struct HttpRequest {
  enum class Method { Get, Post };
  Method method = Method::Get;
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers; // sent in this order
  std::string body;                                         // POST only
  double timeoutSeconds = 10.0;                             // whole transfer, wall clock
  double connectTimeoutSeconds = 5.0;
  std::size_t maxResponseBytes = 4 * 1024 * 1024; // a larger body aborts the transfer
  std::string extraCaFile;                        // PEM bundle trusted in addition to the system's
  bool httpsOnly = true;                          // refuse plain http:// (and never follow redirects)
};

struct HttpResponse {
  enum class Error { None, InvalidRequest, Connect, Tls, Timeout, TooLarge, Cancelled, Transfer };
  Error error = Error::None;
  long status = 0; // HTTP status when a response arrived
  std::string body;
  std::string errorMessage; // for logs; never contains request headers
  bool ok() const { return error == Error::None && status >= 200 && status < 300; }
  // One line for logs: "HTTP 404", "timeout: ...", ...
  std::string Describe() const;
};

class HttpClient final : public EngineSystem {
public:
  using RequestId = std::uint64_t;
  using Callback = std::function<void(const HttpResponse&)>;

  HttpClient();
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The application's client, added to its systems on first use. Call it first outside the systems' own
  // frame steps (at start-up or a scene load): adding a system while the frame loop walks them is not safe.
  static HttpClient& For(Application& app);

  // Starts a transfer; `done` is called exactly once from a later Poll (never from inside Send), unless the
  // request is cancelled first. A request that cannot even start is reported the same way, with its error.
  RequestId Send(HttpRequest request, Callback done);
  // Drops a transfer; its callback is not called.
  void Cancel(RequestId id);
  std::size_t pendingCount() const;

  // Advances transfers and delivers completions. With transfers running it may wait up to `waitMs` for
  // socket activity first.
  void Poll(int waitMs = 0);

  // How long the frame may wait for network activity while transfers run. 0 in a window (the frame never
  // stalls); headless runs use one simulated frame (1/60 s) so that simulated time does not race ahead of
  // the network.
  void SetFrameWaitMs(int ms) { m_frameWaitMs = ms; }
  int frameWaitMs() const { return m_frameWaitMs; }

  const char* name() const override { return "http"; }
  void PollEvents() override { Poll(m_frameWaitMs); }

  struct Transfer; // one request in flight (opaque)

private:
  void Finish(Transfer& transfer, int curlCode);
  void* m_multi = nullptr;
  std::vector<std::unique_ptr<Transfer>> m_transfers;
  RequestId m_nextId = 0;
  int m_frameWaitMs = 0;
  bool m_polling = false;
};

} // namespace Engine
