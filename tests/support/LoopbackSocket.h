#pragma once
// The socket work the loopback test servers share: a socket bound on 127.0.0.1, whole writes,
// and where one request ends in what has been read.

#include <cstddef>
#include <string>
#include <string_view>

// A TCP socket bound on 127.0.0.1 at `port` (0: a free one), not yet listening. Throws when it
// cannot be had.
int BoundLoopbackSocket(unsigned short port = 0);

// The port a bound socket has.
unsigned short LocalPort(int fd);

// Writes the whole of `bytes`; false when the peer has gone.
bool WriteAll(int fd, std::string_view bytes);

// The size of the first complete request (header block and Content-Length body) at the start
// of `buffer`; 0 while it is incomplete.
std::size_t CompleteRequestSize(const std::string& buffer);

// `text` in ASCII lower case.
std::string Lowered(std::string_view text);
