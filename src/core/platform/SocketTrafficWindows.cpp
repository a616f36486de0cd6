// Windows counts a connection's bytes only for an administrator who has switched the counting
// on (GetPerTcpConnectionEStats): the client does not ask, and the idle rule counts the bytes
// libcurl reports.

#include "platform/SocketTraffic.h"

std::optional<std::uint64_t> SocketTraffic(long long) { return std::nullopt; }

bool SocketJoins(long long, long, long) { return false; }
