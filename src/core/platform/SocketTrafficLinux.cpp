// Linux: the kernel's TCP_INFO counts the bytes received and sent on a socket.

#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstddef>

#include "platform/SocketTraffic.h"

namespace {

// The port of the socket's own address, or of its peer's; -1 when it has none.
long PortOf(int fd, bool peer) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  auto* raw = reinterpret_cast<sockaddr*>(&address);
  if ((peer ? getpeername(fd, raw, &length) : getsockname(fd, raw, &length)) != 0) return -1;
  if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(raw)->sin_port);
  if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(raw)->sin6_port);
  return -1;
}

}  // namespace

std::optional<std::uint64_t> SocketTraffic(long long socket) {
  if (socket < 0) return std::nullopt;
  tcp_info info{};
  socklen_t length = sizeof info;
  if (getsockopt(static_cast<int>(socket), IPPROTO_TCP, TCP_INFO, &info, &length) != 0)
    return std::nullopt;
  if (length < offsetof(tcp_info, tcpi_bytes_sent) + sizeof info.tcpi_bytes_sent)
    return std::nullopt;  // a kernel older than 4.19
  return info.tcpi_bytes_received + info.tcpi_bytes_sent;
}

bool SocketJoins(long long socket, long localPort, long peerPort) {
  const int fd = static_cast<int>(socket);
  return socket >= 0 && PortOf(fd, false) == localPort && PortOf(fd, true) == peerPort;
}
