/*
 * Holds the socket steps and the request framing for the loopback servers. A listener binds,
 * listens, notes its port and only then starts the serving thread, which has to watch Running()
 * and return once it is false.
 */
#include "LoopbackSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <stdexcept>
#include <utility>

int BoundLoopbackSocket(unsigned short port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  const int yes = 1;
  // Lets a given port be bound again while connections of an earlier server still linger in
  // TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    throw std::runtime_error("bind failed");
  }
  return fd;
}

LoopbackListener::LoopbackListener(unsigned short port, std::chrono::seconds lifetime,
                                   std::function<void()> serve)
    : fd_(BoundLoopbackSocket(port)), deadline_(std::chrono::steady_clock::now() + lifetime) {
  if (listen(fd_, 16) != 0) {
    // The destructor does not run when a constructor throws, so the socket is closed here.
    close(fd_);
    throw std::runtime_error("listen failed");
  }
  port_ = LocalPort(fd_);
  thread_ = std::thread(std::move(serve));
}

LoopbackListener::~LoopbackListener() {
  // The order matters: the flag makes `serve` return, join waits for that, and only then may the
  // descriptor go, since the thread still uses it.
  stop_ = true;
  thread_.join();
  close(fd_);
}

int LoopbackListener::Accept() {
  const int fd = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd >= 0) ++accepted_;
  return fd;
}

std::string LoopbackListener::Url(std::string_view object) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(object);
}

bool LoopbackListener::Running() const {
  return !stop_ && std::chrono::steady_clock::now() < deadline_;
}

unsigned short LocalPort(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a vanished peer
    // into an error instead of a SIGPIPE that would end the test program.
    const ssize_t written = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  // tolower is undefined for negative values, which a plain char above 127 may have.
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

// For "POST / HTTP/1.1" with the single header "Content-Length: 5", the blank line is found at 34,
// so the request is complete at 34 + 4 + 5 = 43 bytes. Without that header the body counts as
// empty. Bytes beyond the total belong to the next request.
std::size_t CompleteRequestSize(const std::string& buffer) {
  const std::size_t end = buffer.find("\r\n\r\n");
  if (end == std::string::npos) return 0;
  const std::string head = Lowered(std::string_view(buffer).substr(0, end + 2));
  std::size_t bodySize = 0;
  const std::size_t at = head.find("\r\ncontent-length:");
  if (at != std::string::npos) bodySize = std::stoul(head.substr(at + 17));
  const std::size_t total = end + 4 + bodySize;
  return buffer.size() >= total ? total : 0;
}
