#include "tests/support/TestHttpServer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>

namespace brevo::test {
namespace {

constexpr int POLL_MS = 20;
constexpr int IDLE_LIMIT_POLLS = 250;  // a client silent this long (5 s) is dropped

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

void SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;  // the client gave up (e.g. refused an oversized answer)
    sent += static_cast<size_t>(n);
  }
}

}  // namespace

int ListenOnLoopback(int* port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  const int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    return -1;
  }
  *port = ntohs(addr.sin_port);
  return fd;
}

TestHttpServer::TestHttpServer() {
  listenFd_ = ListenOnLoopback(&port_);
  if (listenFd_ < 0) return;
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopped_.notify_all();
  if (acceptor_.joinable()) acceptor_.join();
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    threads.swap(connections_);
  }
  for (auto& t : threads) t.join();
  if (listenFd_ >= 0) ::close(listenFd_);
}

std::string TestHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TestHttpServer::Route(const std::string& path, TestHttpResponse response) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(response);
}

std::vector<TestHttpRequest> TestHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t TestHttpServer::RequestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

void TestHttpServer::AcceptLoop() {
  while (!stopping_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, POLL_MS) <= 0) continue;
    const int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    connections_.emplace_back([this, fd] { Serve(fd); });
  }
}

bool TestHttpServer::ReadRequest(int fd, TestHttpRequest& out) {
  std::string data;
  size_t headerEnd = std::string::npos;
  size_t need = 0;
  int idle = 0;
  while (!stopping_ && idle < IDLE_LIMIT_POLLS) {
    if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + need) break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, POLL_MS) <= 0) {
      ++idle;
      continue;
    }
    char buf[4096];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    idle = 0;
    data.append(buf, static_cast<size_t>(n));
    if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
      size_t lineEnd = data.find("\r\n");
      const std::string first = data.substr(0, lineEnd);
      const size_t sp1 = first.find(' ');
      const size_t sp2 = first.find(' ', sp1 + 1);
      if (sp1 == std::string::npos || sp2 == std::string::npos) return false;
      out.method = first.substr(0, sp1);
      out.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
      while (lineEnd < headerEnd) {
        const size_t next = data.find("\r\n", lineEnd + 2);
        const std::string line = data.substr(lineEnd + 2, next - lineEnd - 2);
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
          std::string value = line.substr(colon + 1);
          value.erase(0, value.find_first_not_of(' '));
          out.headers[Lower(line.substr(0, colon))] = value;
        }
        lineEnd = next;
      }
      if (auto it = out.headers.find("content-length"); it != out.headers.end()) need = std::strtoul(it->second.c_str(), nullptr, 10);
    }
  }
  if (headerEnd == std::string::npos || data.size() < headerEnd + 4 + need) return false;
  out.body = data.substr(headerEnd + 4, need);
  return true;
}

void TestHttpServer::WaitForStop() {
  std::unique_lock lock(mutex_);
  stopped_.wait(lock, [this] { return stopping_.load(); });
}

void TestHttpServer::Serve(int fd) {
  TestHttpRequest request;
  if (ReadRequest(fd, request)) {
    TestHttpResponse response;
    response.status = 404;
    response.body = "not found";
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
      const std::string path = request.path.substr(0, request.path.find('?'));
      if (auto it = routes_.find(path); it != routes_.end()) response = it->second;
    }
    if (response.neverAnswer) {
      WaitForStop();
    } else {
      std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) + "\r\n";
      head += "Content-Type: " + response.contentType + "\r\n";
      if (response.sendLength) head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
      for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
      head += "Connection: close\r\n\r\n";
      SendAll(fd, head + response.body);
    }
  }
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
}

}  // namespace brevo::test
