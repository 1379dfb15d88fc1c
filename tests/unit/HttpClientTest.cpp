/*
 * Runs the HTTP client against HTTPS servers on the loopback interface and checks what each side
 * saw. A request is queued with Send, and its handler runs later from within Poll, so a test has
 * to keep polling until pendingCount falls to zero. Exchange wraps that loop for a single request,
 * while the cancelling and chaining tests drive the client themselves. Get builds the request and
 * names the CA file that makes a test server's certificate acceptable. Transport failures and HTTP
 * error statuses are told apart through the response's error field.
 */
#include "engine/platform/HttpClient.h"
#include "support/LoopbackHttpsServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

using Engine::HttpClient;
using Engine::HttpRequest;
using Engine::HttpResponse;
using QuilloTest::LoopbackHttpsServer;

namespace {

// Runs the client until the one request it was given completes (bounded: a broken client fails, not hangs).
struct Exchange {
  HttpClient client;
  int calls = 0;
  std::optional<HttpResponse> response;

  // The handler captures this, so the Exchange has to stay in place until the request is done.
  // calls is not reset between runs, so an Exchange serves one request.
  HttpResponse Run(HttpRequest request) {
    client.Send(std::move(request), [this](const HttpResponse& r) {
      ++calls;
      response = r;
    });
    EXPECT_EQ(calls, 0) << "completions are delivered by Poll, never from inside Send";
    // If the polls run out first, calls is still 0 and the check below reports it.
    for (int i = 0; i < 12000 && client.pendingCount() > 0; ++i)
      client.Poll(10);
    EXPECT_EQ(calls, 1);
    // Without a completion the optional is empty; the default response lets the caller's own
    // checks go on instead of reading an empty optional.
    return response.value_or(HttpResponse{});
  }
};

// An empty caFile adds no extra authority, which the failure cases use to provoke a certificate
// error.
HttpRequest Get(const std::string& url, const std::string& caFile) {
  HttpRequest r;
  r.url = url;
  r.extraCaFile = caFile;
  // Generous: a busy machine can take seconds to load the system's certificate bundle. Only the time-out
  // case below waits for its limit.
  r.timeoutSeconds = 60;
  r.connectTimeoutSeconds = 60;
  return r;
}

} // namespace

TEST(HttpClient, GetSendsHeadersInOrderAndDeliversTheBody) {
  LoopbackHttpsServer server;
  ASSERT_TRUE(server.running());
  server.Respond({200, R"([{"type":"CONFIG"}])"});
  // The space is already escaped here. The target must arrive as written; a second round of
  // escaping would turn %20 into %2520.
  HttpRequest request = Get(server.BaseUrl() + "/v1/abtests/app?network=a%20b", server.caFile());
  request.headers = {{"Content-Type", "application/json"}, {"x-device-id", "abc"}};
  Exchange ex;
  HttpResponse r = ex.Run(request);
  EXPECT_TRUE(r.ok()) << r.Describe();
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, R"([{"type":"CONFIG"}])");
  auto received = server.requests();
  // This is an ASSERT because the lines below index the first element.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, "GET");
  EXPECT_EQ(received[0].target, "/v1/abtests/app?network=a%20b");
  EXPECT_EQ(received[0].Header("Content-Type"), "application/json");
  EXPECT_EQ(received[0].Header("x-device-id"), "abc");
}

TEST(HttpClient, LineBreaksInHeaderValuesCannotAddHeaders) {
  LoopbackHttpsServer server;
  HttpRequest request = Get(server.BaseUrl() + "/", server.caFile());
  request.headers = {{"User-Agent", "Model\r\nX-Injected: yes"}};
  Exchange ex;
  EXPECT_TRUE(ex.Run(request).ok());
  auto received = server.requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_FALSE(received[0].HasHeader("X-Injected"));
  // The carriage return and the line feed each become one space, hence the two spaces, and the
  // rest stays part of the same value.
  EXPECT_EQ(received[0].Header("User-Agent"), "Model  X-Injected: yes");
}

TEST(HttpClient, HttpErrorStatusArrivesAsAResponseThatIsNotOk) {
  LoopbackHttpsServer server;
  server.Respond({503, "busy"});
  Exchange ex;
  HttpResponse r = ex.Run(Get(server.BaseUrl() + "/", server.caFile()));
  // A 503 is a completed exchange, so error stays None; ok() has to look at the status as well.
  EXPECT_EQ(r.error, HttpResponse::Error::None);
  EXPECT_EQ(r.status, 503);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.Describe(), "HTTP 503");
}

// Every way a request can fail comes back as one completion with the right kind of error.
TEST(HttpClient, FailuresAreReportedOnceWithTheirKind) {
  LoopbackHttpsServer trusted;
  // Its own CA file is passed below, so the host name is left as the reason for the refusal.
  LoopbackHttpsServer wrongName(LoopbackHttpsServer::Options{"DNS:somewhere.invalid"});
  LoopbackHttpsServer slow;
  // The third field, set to true, withholds the answer; the cancelling test uses it as well to
  // keep its request pending.
  slow.Respond({200, "[]", true});
  LoopbackHttpsServer huge;
  huge.Respond({200, std::string(256 * 1024, 'x')});

  QuilloTest::TempFolder folder;
  std::string notPem = folder.File("not-a-certificate.pem");
  std::ofstream(notPem) << "hello";

  struct Case {
    const char* what;
    HttpRequest request;
    HttpResponse::Error expected;
  };
  // The server called trusted is reached here without its CA file, so its certificate cannot be
  // verified. The same server also serves the plain http and the two bad CA file cases.
  HttpRequest untrusted = Get(trusted.BaseUrl() + "/", "");
  HttpRequest mismatch = Get(wrongName.BaseUrl() + "/", wrongName.caFile());
  HttpRequest timeout = Get(slow.BaseUrl() + "/", slow.caFile());
  timeout.timeoutSeconds = 0.3;
  HttpRequest tooLarge = Get(huge.BaseUrl() + "/", huge.caFile());
  tooLarge.maxResponseBytes = 64 * 1024;
  HttpRequest refused = Get("https://127.0.0.1:" + std::to_string(QuilloTest::UnusedLoopbackPort()) + "/", "");
  // The port is one with a listener, so InvalidRequest shows that the scheme was refused rather
  // than that the connection failed.
  HttpRequest plain = Get("http://127.0.0.1:" + std::to_string(trusted.port()) + "/", "");
  HttpRequest missingCa = Get(trusted.BaseUrl() + "/", folder.File("missing.pem"));
  HttpRequest badCa = Get(trusted.BaseUrl() + "/", notPem);
  HttpRequest malformed = Get("https://[not a url", "");
  Case cases[] = {
      {"certificate from an authority nobody trusts", untrusted, HttpResponse::Error::Tls},
      {"certificate for another host name", mismatch, HttpResponse::Error::Tls},
      {"server that never answers", timeout, HttpResponse::Error::Timeout},
      {"body larger than allowed", tooLarge, HttpResponse::Error::TooLarge},
      {"nothing listening", refused, HttpResponse::Error::Connect},
      {"plain http", plain, HttpResponse::Error::InvalidRequest},
      {"extra CA file missing", missingCa, HttpResponse::Error::Tls},
      {"extra CA file without a certificate", badCa, HttpResponse::Error::Tls},
      {"malformed address", malformed, HttpResponse::Error::InvalidRequest},
  };
  for (Case& c : cases) {
    // A fresh Exchange per case starts calls at 0 and keeps one failure from affecting the next.
    Exchange ex;
    HttpResponse r = ex.Run(c.request);
    EXPECT_EQ(r.error, c.expected) << c.what << ": " << r.Describe();
    EXPECT_FALSE(r.ok()) << c.what;
    // This holds for the oversized reply too: a body over the 64 KiB limit is not handed over in
    // part.
    EXPECT_TRUE(r.body.empty()) << c.what;
    EXPECT_FALSE(r.errorMessage.empty()) << c.what;
  }
}

TEST(HttpClient, CancelledRequestNeverCallsBack) {
  LoopbackHttpsServer server;
  server.Respond({200, "[]", true});
  HttpClient client;
  int calls = 0;
  auto id = client.Send(Get(server.BaseUrl() + "/", server.caFile()), [&](const HttpResponse&) { ++calls; });
  client.Poll(10);
  client.Cancel(id);
  // The request stops counting as pending at once, without another Poll.
  EXPECT_EQ(client.pendingCount(), 0u);
  // These extra polls give a late completion the chance to show up in calls.
  for (int i = 0; i < 5; ++i)
    client.Poll(1);
  EXPECT_EQ(calls, 0);
}

TEST(HttpClient, HandlersMaySendFurtherRequests) {
  LoopbackHttpsServer server;
  HttpClient client;
  std::vector<long> statuses;
  client.Send(Get(server.BaseUrl() + "/first", server.caFile()), [&](const HttpResponse& r) {
    statuses.push_back(r.status);
    // Sending from inside a handler means re-entering the client during Poll. The new request must
    // be pending by the time that Poll returns, or the loop below would stop after the first
    // status.
    client.Send(Get(server.BaseUrl() + "/second", server.caFile()),
                [&](const HttpResponse& r2) { statuses.push_back(r2.status); });
  });
  for (int i = 0; i < 12000 && client.pendingCount() > 0; ++i)
    client.Poll(10);
  EXPECT_EQ(statuses, (std::vector<long>{200, 200}));
  EXPECT_EQ(server.requests().size(), 2u);
}
