#include "tests/support/TestHttpsServer.hpp"

#include "tests/support/TestHttpServer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace brevo::test {
namespace {

constexpr int POLL_MS = 20;
constexpr std::size_t MAX_REQUEST_BYTES = 64 * 1024;

bool AddExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) return false;
  const bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

// A self-signed certificate for 127.0.0.1 that is its own authority, valid for a day.
X509* MakeCertificate(EVP_PKEY* key) {
  X509* cert = X509_new();
  if (!cert) return nullptr;
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  const bool ok = AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE") &&
                  AddExtension(cert, NID_subject_alt_name, "IP:127.0.0.1") &&
                  X509_sign(cert, key, EVP_sha256()) > 0;
  if (!ok) {
    X509_free(cert);
    return nullptr;
  }
  return cert;
}

std::string Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    default: return "Status";
  }
}

}  // namespace

TestHttpsServer::TestHttpsServer() {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = key ? MakeCertificate(key) : nullptr;
  SSL_CTX* ctx = cert ? SSL_CTX_new(TLS_server_method()) : nullptr;
  caFile_ = dir_.file("server.pem");
  bool ok = ctx && SSL_CTX_use_certificate(ctx, cert) == 1 && SSL_CTX_use_PrivateKey(ctx, key) == 1;
  if (ok) {
    FILE* out = std::fopen(caFile_.c_str(), "w");
    ok = out && PEM_write_X509(out, cert) == 1;
    if (out) std::fclose(out);
  }
  X509_free(cert);
  EVP_PKEY_free(key);
  if (!ok) {
    SSL_CTX_free(ctx);
    ERR_clear_error();
    return;
  }
  context_ = ctx;

  listenFd_ = ListenOnLoopback(&port_);
  if (listenFd_ < 0) return;
  thread_ = std::thread([this] { Loop(); });
}

TestHttpsServer::~TestHttpsServer() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) ::close(listenFd_);
  SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

std::string TestHttpsServer::Url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

void TestHttpsServer::Route(const std::string& path, TestHttpResponse response) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(response);
}

std::size_t TestHttpsServer::RequestCount() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void TestHttpsServer::Loop() {
  while (!stopping_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, POLL_MS) <= 0) continue;
    const int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd >= 0) Serve(fd);
  }
}

// Blocking reads with a time-out, so a client that never speaks cannot hold the one thread.
void TestHttpsServer::Serve(int fd) {
  timeval limit{2, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
  if (ssl && SSL_set_fd(ssl, fd) == 1 && SSL_accept(ssl) == 1) {
    std::string data;
    char buf[4096];
    while (data.find("\r\n\r\n") == std::string::npos && data.size() < MAX_REQUEST_BYTES) {
      const int n = SSL_read(ssl, buf, sizeof buf);
      if (n <= 0) break;
      data.append(buf, static_cast<std::size_t>(n));
    }
    const std::size_t sp1 = data.find(' ');
    const std::size_t sp2 = sp1 == std::string::npos ? sp1 : data.find(' ', sp1 + 1);
    if (sp2 != std::string::npos && data.find("\r\n\r\n") != std::string::npos) {
      const std::string path = data.substr(sp1 + 1, sp2 - sp1 - 1);
      TestHttpResponse response = Answer(404, "not found", "text/plain");
      {
        std::lock_guard lock(mutex_);
        ++requests_;
        if (auto it = routes_.find(path.substr(0, path.find('?'))); it != routes_.end()) response = it->second;
      }
      std::string text = "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) + "\r\n";
      text += "Content-Type: " + response.contentType + "\r\n";
      text += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
      for (const auto& [name, value] : response.headers) text += name + ": " + value + "\r\n";
      text += "Connection: close\r\n\r\n" + response.body;
      SSL_write(ssl, text.data(), static_cast<int>(text.size()));
      SSL_shutdown(ssl);
    }
  }
  SSL_free(ssl);
  ERR_clear_error();
  ::close(fd);
}

}  // namespace brevo::test
