/*
 * Gives the test servers one set of socket calls over Winsock and POSIX, chosen at compile time.
 * BoundLoopbackSocket only binds, so the caller has to call listen before accepting. Failure to
 * get a socket throws, while accepting, polling, receiving and sending hand back the system's
 * result for the caller to check.
 */
#include "Sockets.h"

#include <stdexcept>

#ifdef _WIN32
#include <ws2tcpip.h>

#include <mutex>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
void StartWinsock() {
  static std::once_flag once;
  // If the start throws, the flag stays unset and the next call tries again. Threads that arrive
  // during the first call wait for it.
  std::call_once(once, [] {
    WSADATA data{};
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("WSAStartup failed");
  });
}
#endif

}  // namespace

SocketHandle BoundLoopbackSocket() {
#ifdef _WIN32
  StartWinsock();
  const SocketHandle fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd == INVALID_SOCKET) throw std::runtime_error("socket failed");
#else
  // Close-on-exec keeps the socket out of programs the test starts, which could otherwise hold the
  // port after it is closed here.
  const SocketHandle fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
#endif
  // The zeroed port asks the system for a free one; LocalPort tells which it was.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    CloseSocket(fd);
    throw std::runtime_error("bind failed");
  }
  return fd;
}

unsigned short LocalPort(SocketHandle socket) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
  // The port is stored in network byte order: 8080 read without ntohs would be 36895 on a
  // little-endian machine.
  return ntohs(address.sin_port);
}

SocketHandle AcceptConnection(SocketHandle listener) {
#ifdef _WIN32
  return accept(listener, nullptr, nullptr);
#else
  return accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
#endif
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

// The result may be less than `size`, so a caller with more to write has to go on from there.
long SendBytes(SocketHandle socket, const char* bytes, std::size_t size) {
#ifdef _WIN32
  return send(socket, bytes, static_cast<int>(size), 0);
#else
  return static_cast<long>(send(socket, bytes, size, MSG_NOSIGNAL));
#endif
}

void CloseSocket(SocketHandle socket) {
#ifdef _WIN32
  closesocket(socket);
#else
  close(socket);
#endif
}
