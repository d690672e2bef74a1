#pragma once
// A tiny HTTPS server on 127.0.0.1 for tests, beside TestHttpServer: a certificate of its own,
// made at start for the address 127.0.0.1 and written to caFile() so that a client can be told to
// trust it, and canned answers by path, one connection at a time on one thread.
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TestHttpServer.hpp"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace brevo::test {

class TestHttpsServer {
 public:
  TestHttpsServer();
  ~TestHttpsServer();
  TestHttpsServer(const TestHttpsServer&) = delete;
  TestHttpsServer& operator=(const TestHttpsServer&) = delete;

  // False when the certificate or the socket could not be made; tests should ASSERT on it.
  bool listening() const { return listenFd_ >= 0 && context_ != nullptr; }
  // "https://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path) const;
  // The server's certificate as PEM, the one authority a client needs to trust it.
  std::string caFile() const { return caFile_; }

  // Unknown paths answer 404. neverAnswer and sendLength are not supported.
  void Route(const std::string& path, TestHttpResponse response);
  std::size_t RequestCount() const;

 private:
  void Loop();
  void Serve(int fd);

  TempDir dir_;
  std::string caFile_;
  void* context_ = nullptr;  // SSL_CTX, kept out of the header
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, TestHttpResponse> routes_;
  std::size_t requests_ = 0;
  std::thread thread_;
};

}  // namespace brevo::test
