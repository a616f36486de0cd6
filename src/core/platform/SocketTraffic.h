#pragma once
// What the operating system counts of a connection's traffic.

#include <cstdint>
#include <optional>

// The bytes received and sent so far on the TCP socket `socket`, every byte of the connection
// (header lines, TLS records) counted. Nullopt unless `socket` is still the connection from
// `localPort` to `peerPort` (a closed socket's number may have been given to another), or where
// the system does not count.
std::optional<std::uint64_t> SocketTraffic(long long socket, long localPort, long peerPort);
