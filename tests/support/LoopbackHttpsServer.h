#pragma once
// An HTTPS server on 127.0.0.1 for tests that talk to real peers: it makes its own certificate authority and
// server certificate at start (nothing on disk but the CA's PEM file for the client), records every request
// and answers with the scripted response. It runs on its own thread, as servers do; the game side stays on
// the main thread.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class SSLServer;
}

namespace QuilloTest {

class LoopbackHttpsServer final {
public:
  struct Options {
    // Names the server certificate is valid for ("IP:127.0.0.1,DNS:localhost" matches the loopback address).
    std::string subjectAltNames = "IP:127.0.0.1,DNS:localhost";
  };
  struct Response {
    int status = 200;
    std::string body = "[]";
    bool hang = false; // hold the request open until the server stops
  };
  struct Received {
    std::string method;
    std::string target; // path with query string, as sent
    std::string path;
    std::multimap<std::string, std::string> headers;
    std::string Header(const std::string& name) const; // first value, case-insensitive name; "" if none
    bool HasHeader(const std::string& name) const;
  };

  LoopbackHttpsServer();
  explicit LoopbackHttpsServer(Options options);
  ~LoopbackHttpsServer();
  LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
  LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

  bool running() const { return m_port > 0; }
  int port() const { return m_port; }
  std::string BaseUrl() const; // "https://127.0.0.1:PORT"
  // PEM file of the authority that signed the server certificate.
  const std::string& caFile() const { return m_caFile; }

  void Respond(Response response); // for every following request
  std::vector<Received> requests() const;

private:
  void Handle(const void* request, void* response);

  std::string m_dir;
  std::string m_caFile;
  std::unique_ptr<httplib::SSLServer> m_server;
  std::thread m_thread;
  int m_port = 0;
  mutable std::mutex m_mutex;
  std::condition_variable m_release;
  bool m_stopping = false;
  Response m_response;
  std::vector<Received> m_requests;
};

// A loopback port that nothing listens on (bound once, then closed), for refused connections.
int UnusedLoopbackPort();

// A fresh empty folder under the system's temporary folder; removed with its contents on destruction.
class TempFolder final {
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return m_path; } // with a trailing "/"
  std::string File(const std::string& name) const { return m_path + name; }

private:
  std::string m_path;
};

} // namespace QuilloTest
