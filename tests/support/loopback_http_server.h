/*
 * Serves canned replies from one background thread. The constructor opens the listening socket and
 * starts the loop; a test then registers paths and fetches their URLs. Serve takes one connection
 * at a time, and Answer reads the request head, looks up the path and writes the reply. The test's
 * thread and the server's share the route, delay and redirect maps under one mutex, while the stop
 * flag and the request count are atomic.
 */
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for web request tests, so nothing reaches a real
// network. Each path answers with a fixed response; one connection per request.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// Redirect and the 404 case fill these fields by position, so a change in their order must be made
// there too.
struct HttpReply {
  int status = 200;
  std::string reason = "OK";
  std::vector<uint8_t> body;
  // Stream this many bytes with no Content-Length instead of `body` (an endless body).
  size_t streamBytes = 0;
  // Claim this Content-Length but send only `body`.
  size_t claimedLength = 0;
};

class LoopbackHttpServer {
 public:
  LoopbackHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so parallel test processes do not clash;
    // getsockname then reads back the number chosen.
    addr.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, because Serve uses the listener at once.
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackHttpServer() {
    // The flag must be set before the join, or Serve would never return. The listener is closed
    // only after the thread has stopped using it.
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }

  void Route(const std::string& path, HttpReply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(reply);
  }
  // Answers `path` only after `ms` milliseconds (a slow server).
  void Delay(const std::string& path, int ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    delays_[path] = ms;
  }
  // Answers `path` with a 302 to `location`.
  void Redirect(const std::string& path, const std::string& location) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = HttpReply{302, "Found", {}, 0, 0};
    locations_[path] = location;
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int requests() const { return requests_; }

  // An address on loopback where nothing listens.
  static std::string RefusedUrl() {
    // Binding borrows a free port number from the system. The socket never listens and is closed
    // before the URL is returned, so a connection there is refused.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      // Waits at most 20 ms at a time; a plain blocking accept would not see the stop flag until
      // another client came.
      if (::poll(&p, 1, 20) <= 0) continue;
      int c = ::accept(listener_, nullptr, nullptr);
      if (c < 0) continue;
      Answer(c);
      ::close(c);
    }
  }

  void Answer(int c) {
    std::string head;
    char buf[1024];
    // The head may arrive in several pieces, so it is gathered until the blank line that ends it.
    // A client that stays silent for 2 s or hangs up gets no reply and is not counted.
    while (head.find("\r\n\r\n") == std::string::npos) {
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) return;
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) return;
      head.append(buf, static_cast<size_t>(n));
    }
    // Counted before the lookup, so requests for unknown paths count as well.
    ++requests_;
    // The path lies between the first two spaces: in "GET /a HTTP/1.1" they are at 3 and 6, which
    // gives the 2 characters from 4, "/a".
    const size_t a = head.find(' ');
    const size_t b = head.find(' ', a + 1);
    const std::string path = head.substr(a + 1, b - a - 1);
    HttpReply reply;
    int delayMs = 0;
    std::string location;
    {
      // Everything needed is copied under the lock, so the delay and the sending below do not
      // block a test that is adding routes.
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = routes_.find(path);
      if (it == routes_.end()) reply = HttpReply{404, "Not Found", {}, 0, 0};
      else reply = it->second;
      if (auto d = delays_.find(path); d != delays_.end()) delayMs = d->second;
      if (auto l = locations_.find(path); l != locations_.end()) location = l->second;
    }
    // Sleeps in 10 ms slices so that shutdown can cut a long delay short. A delay of 25 takes
    // three slices, about 30 ms.
    for (int waited = 0; waited < delayMs && !stop_; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason + "\r\n";
    // A streamed reply has no length, so the client learns of its end when the connection closes.
    // A claimed length of 100 with a 10-byte body makes the client see the connection close 90
    // bytes early.
    if (reply.streamBytes == 0)
      out += "Content-Length: " + std::to_string(reply.claimedLength ? reply.claimedLength : reply.body.size()) + "\r\n";
    if (!location.empty()) out += "Location: " + location + "\r\n";
    out += "Connection: close\r\n\r\n";
    if (!Send(c, out.data(), out.size())) return;
    if (reply.streamBytes == 0) {
      Send(c, reply.body.data(), reply.body.size());
      return;
    }
    std::vector<char> chunk(64 * 1024, 'x');
    // Ends early when the client hangs up or the server is stopping.
    for (size_t sent = 0; sent < reply.streamBytes && !stop_; sent += chunk.size())
      if (!Send(c, chunk.data(), chunk.size())) return;
  }

  // One send call may take only part of the data, so this loops until all is handed over.
  // MSG_NOSIGNAL turns a closed connection into an error return; otherwise SIGPIPE could end the
  // test process.
  static bool Send(int c, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
      ssize_t n = ::send(c, p, size, MSG_NOSIGNAL);
      if (n <= 0) return false;
      p += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  std::map<std::string, HttpReply> routes_;
  std::map<std::string, int> delays_;
  std::map<std::string, std::string> locations_;
  std::thread thread_;
};

}  // namespace testing_support
