#pragma once
// The few socket calls the test servers make, the same on POSIX systems and on Windows
// (Winsock, started on first use).

#include <cstddef>
#include <vector>

#ifdef _WIN32
#include <winsock2.h>
using SocketHandle = SOCKET;
using PollEntry = WSAPOLLFD;
#else
#include <poll.h>
#include <sys/socket.h>
using SocketHandle = int;
using PollEntry = pollfd;
#endif

// A TCP socket bound to 127.0.0.1 on a port the system picks; throws when there is none.
SocketHandle BoundLoopbackSocket();

// The local port of a bound socket.
unsigned short LocalPort(SocketHandle socket);

// The next connection waiting on `listener`, or -1 (INVALID_SOCKET) when there is none.
SocketHandle AcceptConnection(SocketHandle listener);

// Waits up to `milliseconds` for one of `entries` to be ready; the number ready, 0 or less
// when none is.
int PollSockets(std::vector<PollEntry>& entries, int milliseconds);

// Reads up to `size` bytes; 0 at the end of the stream, less on an error.
long ReceiveBytes(SocketHandle socket, char* buffer, std::size_t size);

// Writes up to `size` bytes without raising a signal on a closed peer; less than 1 on an error.
long SendBytes(SocketHandle socket, const char* bytes, std::size_t size);

void CloseSocket(SocketHandle socket);
