/*
 * Makes a short-lived certificate chain with OpenSSL, serves it through httplib on a port picked
 * by the system and passes GET and POST requests for any path to Handle. Handle runs on the
 * server's side while the test calls Respond and requests(), so the script, the recorded requests
 * and the stopping flag share one mutex. Shutdown has a fixed order: release held requests, stop,
 * join, then delete the folder. TempFolder uses the same folder helper.
 */
#include "support/LoopbackHttpsServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <strings.h>

namespace QuilloTest {
namespace {

struct KeyDeleter {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertDeleter {
  void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Cert = std::unique_ptr<X509, CertDeleter>;

void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

Key MakeKey() {
  Key key(EVP_EC_gen("P-256"));
  Require(key != nullptr, "key generation");
  return key;
}

void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // Both certificates must be in the context: "hash" is computed from the subject's public key,
  // while "keyid" is taken from the issuer.
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  Require(ext != nullptr, "extension");
  // X509_add_ext stores a copy at the end of the list, so this one still has to be freed.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// issuer == nullptr: self-signed.
Cert MakeCert(const std::string& commonName, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey, bool isCa,
              const std::string& altNames, long serial) {
  Cert cert(X509_new());
  X509* x = cert.get();
  // The version field counts from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), serial);
  // Validity starts an hour in the past, so a clock slightly behind still accepts the certificate,
  // and ends 24 hours from now.
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
  X509_set_pubkey(x, key);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                             -1, 0);
  // A self-signed certificate is its own issuer, so its subject name must be filled in before it
  // is copied as the issuer name below.
  X509* signer = issuer ? issuer : x;
  X509_set_issuer_name(x, X509_get_subject_name(signer));
  // The subject key identifier comes first because the authority one reads it from the signer,
  // which for the self-signed case is this very certificate. It also needs the public key set
  // above.
  AddExtension(x, signer, NID_subject_key_identifier, "hash");
  AddExtension(x, signer, NID_authority_key_identifier, "keyid:always");
  if (isCa) {
    AddExtension(x, signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(x, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExtension(x, signer, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(x, signer, NID_key_usage, "critical,digitalSignature");
    AddExtension(x, signer, NID_ext_key_usage, "serverAuth");
    AddExtension(x, signer, NID_subject_alt_name, altNames);
  }
  // The signature covers all the fields and extensions, so signing comes last. X509_sign returns
  // the signature's size, or 0 on failure.
  Require(X509_sign(x, issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signing");
  return cert;
}

std::string ToPem(X509* cert) {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, cert);
  char* data = nullptr;
  long length = BIO_get_mem_data(bio, &data);
  // `data` points into the BIO's own memory and has no terminator, so it is copied by length
  // before the BIO is freed.
  std::string pem(data, static_cast<std::size_t>(length));
  BIO_free(bio);
  return pem;
}

std::string MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quillo-test-XXXXXX").string();
  // mkdtemp overwrites the XXXXXX in place, so it needs a writable buffer ending in a null
  // character.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  Require(mkdtemp(buffer.data()) != nullptr, "temporary folder");
  return std::string(buffer.data()) + "/";
}

} // namespace

// The multimap compares its keys by case, so a find() would miss "content-type" when asked for
// "Content-Type"; hence the walk over all headers.
std::string LoopbackHttpsServer::Received::Header(const std::string& name) const {
  for (const auto& [k, v] : headers)
    if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
  return {};
}

// Tells a header sent with an empty value from one not sent, which Header() returns alike.
bool LoopbackHttpsServer::Received::HasHeader(const std::string& name) const {
  for (const auto& [k, v] : headers)
    if (strcasecmp(k.c_str(), name.c_str()) == 0) return true;
  return false;
}

LoopbackHttpsServer::LoopbackHttpsServer() : LoopbackHttpsServer(Options{}) {}

LoopbackHttpsServer::LoopbackHttpsServer(Options options) {
  m_dir = MakeTempDir();
  Key caKey = MakeKey();
  Cert ca = MakeCert("Quillo Test Authority", caKey.get(), nullptr, nullptr, true, "", 1);
  Key serverKey = MakeKey();
  Cert server =
      MakeCert("Quillo Test Server", serverKey.get(), ca.get(), caKey.get(), false, options.subjectAltNames, 2);
  m_caFile = m_dir + "ca.pem";
  {
    std::FILE* f = std::fopen(m_caFile.c_str(), "wb");
    Require(f != nullptr, "CA file");
    std::string pem = ToPem(ca.get());
    std::fwrite(pem.data(), 1, pem.size(), f);
    std::fclose(f);
  }
  // The SSL context keeps its own references to the certificate and key, so the local owners may
  // release theirs when the constructor ends.
  m_server = std::make_unique<httplib::SSLServer>(server.get(), serverKey.get());
  Require(m_server->is_valid(), "server context");
  // One request per connection: a kept-alive connection would hold the server's stop for seconds.
  m_server->set_keep_alive_max_count(1);
  m_server->set_read_timeout(2, 0);
  m_server->set_write_timeout(2, 0);
  // The pointers pass as void, which keeps httplib's request and response types out of the header.
  auto handler = [this](const httplib::Request& req, httplib::Response& res) { Handle(&req, &res); };
  m_server->Get(".*", handler);
  m_server->Post(".*", handler);
  // Binding happens here and not on the server thread, so the port is known before the constructor
  // returns and BaseUrl() can use it.
  m_port = m_server->bind_to_any_port("127.0.0.1");
  Require(m_port > 0, "bind");
  m_thread = std::thread([this] { m_server->listen_after_bind(); });
  // Polls for at most 500 x 2 ms, about one second, until the thread has begun to listen.
  for (int i = 0; i < 500 && !m_server->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

LoopbackHttpsServer::~LoopbackHttpsServer() {
  {
    // The flag changes under the mutex so that a held request cannot check it, find it false and
    // then sleep through the notification.
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_release.notify_all();
  // Held requests must have been woken by now: the join below waits for the server to finish, and
  // a handler still waiting could delay that by up to 30 seconds.
  if (m_server) m_server->stop();
  if (m_thread.joinable()) m_thread.join();
  m_server.reset();
  // With an error code, a failed removal doesn't throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(m_dir, ec);
}

std::string LoopbackHttpsServer::BaseUrl() const { return "https://127.0.0.1:" + std::to_string(m_port); }

void LoopbackHttpsServer::Respond(Response response) {
  std::lock_guard lock(m_mutex);
  m_response = std::move(response);
}

std::vector<LoopbackHttpsServer::Received> LoopbackHttpsServer::requests() const {
  std::lock_guard lock(m_mutex);
  return m_requests;
}

void LoopbackHttpsServer::Handle(const void* request, void* response) {
  const auto& req = *static_cast<const httplib::Request*>(request);
  auto& res = *static_cast<httplib::Response*>(response);
  std::unique_lock lock(m_mutex);
  Received r;
  r.method = req.method;
  r.target = req.target;
  r.path = req.path;
  for (const auto& [k, v] : req.headers)
    r.headers.emplace(k, v);
  // The request is recorded before the script is looked at, so a hanging one also shows up in
  // requests().
  m_requests.push_back(std::move(r));
  Response scripted = m_response;
  if (scripted.hang) {
    // Waiting gives up the mutex, so the test can still read requests() or change the script. The
    // wait ends after 30 seconds even if the server isn't stopped.
    m_release.wait_for(lock, std::chrono::seconds(30), [this] { return m_stopping; });
    return;
  }
  res.status = scripted.status;
  res.set_content(scripted.body, "application/json");
}

int UnusedLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which getsockname then reads back. If either call
  // fails the result stays 0.
  addr.sin_port = 0;
  socklen_t len = sizeof(addr);
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  ::close(fd);
  return port;
}

TempFolder::TempFolder() : m_path(MakeTempDir()) {}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

} // namespace QuilloTest
