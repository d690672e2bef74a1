#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests: it listens on an ephemeral port and answers each
// path with a canned response, one thread per connection, one request per connection. It records
// what it received so tests can check methods, headers and bodies.
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace brevo::test {

struct TestHttpRequest {
  std::string method;
  std::string path;  // with its query, as sent
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

struct TestHttpResponse {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;  // extra ones, e.g. Location
  // false: no Content-Length, the body ends when the connection closes.
  bool sendLength = true;
  // Accept the request and never answer (until the server stops).
  bool neverAnswer = false;
};

// A plain answer with a Content-Length.
inline TestHttpResponse Answer(int status, std::string body, std::string contentType = "application/json") {
  TestHttpResponse r;
  r.status = status;
  r.body = std::move(body);
  r.contentType = std::move(contentType);
  return r;
}

// A socket listening on 127.0.0.1 at a port the system picks; -1 when none could be had.
int ListenOnLoopback(int* port);

class TestHttpServer {
 public:
  TestHttpServer();
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  // False when no socket could be opened; tests should ASSERT on it.
  bool listening() const { return listenFd_ >= 0; }
  int port() const { return port_; }
  // "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path) const;

  // Unknown paths answer 404.
  void Route(const std::string& path, TestHttpResponse response);
  std::vector<TestHttpRequest> Requests() const;
  std::size_t RequestCount() const;

 private:
  void AcceptLoop();
  void Serve(int fd);
  bool ReadRequest(int fd, TestHttpRequest& out);
  void WaitForStop();

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  std::map<std::string, TestHttpResponse> routes_;
  std::vector<TestHttpRequest> requests_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace brevo::test
