#include "LoopbackSocket.h"

#include <cctype>
#include <stdexcept>
#include <utility>

#ifdef _WIN32
#include <ws2tcpip.h>

#include <mutex>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
void StartWinsock() {
  static std::once_flag once;
  std::call_once(once, [] {
    WSADATA data{};
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("WSAStartup failed");
  });
}
#endif

SocketHandle NewTcpSocket() {
#ifdef _WIN32
  StartWinsock();
  const SocketHandle fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd == INVALID_SOCKET) throw std::runtime_error("socket failed");
#else
  const SocketHandle fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
#endif
  return fd;
}

}  // namespace

SocketHandle BoundLoopbackSocket(unsigned short port) {
  const SocketHandle fd = NewTcpSocket();
  const int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&yes), sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    CloseSocket(fd);
    throw std::runtime_error("bind failed");
  }
  return fd;
}

LoopbackListener::LoopbackListener(unsigned short port, std::chrono::seconds lifetime,
                                   std::function<void()> serve)
    : fd_(BoundLoopbackSocket(port)), deadline_(std::chrono::steady_clock::now() + lifetime) {
  if (listen(fd_, 16) != 0) {
    CloseSocket(fd_);
    throw std::runtime_error("listen failed");
  }
  port_ = LocalPort(fd_);
  thread_ = std::thread(std::move(serve));
}

LoopbackListener::~LoopbackListener() {
  stop_ = true;
  thread_.join();
  CloseSocket(fd_);
}

SocketHandle LoopbackListener::Accept() {
#ifdef _WIN32
  const SocketHandle fd = accept(fd_, nullptr, nullptr);
#else
  const SocketHandle fd = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
#endif
  if (fd != static_cast<SocketHandle>(-1)) ++accepted_;
  return fd;
}

std::string LoopbackListener::Url(std::string_view object) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(object);
}

bool LoopbackListener::Running() const {
  return !stop_ && std::chrono::steady_clock::now() < deadline_;
}

unsigned short LocalPort(SocketHandle socket) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

int PollSockets(std::vector<PollEntry>& entries, int milliseconds) {
#ifdef _WIN32
  return WSAPoll(entries.data(), static_cast<ULONG>(entries.size()), milliseconds);
#else
  return poll(entries.data(), entries.size(), milliseconds);
#endif
}

long ReceiveBytes(SocketHandle socket, char* buffer, std::size_t size) {
#ifdef _WIN32
  return recv(socket, buffer, static_cast<int>(size), 0);
#else
  return static_cast<long>(recv(socket, buffer, size, 0));
#endif
}

bool WriteAll(SocketHandle socket, std::string_view bytes) {
  while (!bytes.empty()) {
#ifdef _WIN32
    const long written = send(socket, bytes.data(), static_cast<int>(bytes.size()), 0);
#else
    const long written = static_cast<long>(send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL));
#endif
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void CloseSocket(SocketHandle socket) {
#ifdef _WIN32
  closesocket(socket);
#else
  close(socket);
#endif
}

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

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
