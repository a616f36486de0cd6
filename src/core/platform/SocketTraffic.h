#pragma once
// What the operating system counts of a connection's traffic.

#include <cstdint>
#include <optional>

// The bytes received and sent so far on the connected TCP socket `socket`, every byte of the
// connection (header lines, TLS records) counted. Nullopt where the system does not count.
std::optional<std::uint64_t> SocketTraffic(long long socket);
// Whether the TCP socket `socket` is the connection from `localPort` to `peerPort` (a closed
// socket's number may have been given to another); false where the system does not count.
bool SocketJoins(long long socket, long localPort, long peerPort);
