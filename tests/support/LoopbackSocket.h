#pragma once
// The socket work the loopback test servers share: a socket bound on 127.0.0.1, whole writes,
// and where one request ends in what has been read.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

// The listening socket of a loopback test server and the thread that serves it. The server holds
// it as its last member, so that the thread starts after, and stops before, everything else.
class LoopbackListener {
 public:
  // Listens on 127.0.0.1 at `port` (0: a free one) and runs `serve` on a thread of its own for
  // `lifetime` at the most. Throws when it cannot listen.
  LoopbackListener(unsigned short port, std::chrono::seconds lifetime, std::function<void()> serve);
  // Stops the thread and closes the socket.
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int Fd() const { return fd_; }
  unsigned short Port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by `object`.
  std::string Url(std::string_view object) const;
  // False once the listener is being destroyed or the lifetime is over.
  bool Running() const;
  // Accepts the next connection, counted; -1 when there is none.
  int Accept();
  // How many connections were accepted.
  int Accepted() const { return accepted_; }

 private:
  int fd_;
  unsigned short port_;
  std::chrono::steady_clock::time_point deadline_;
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  std::thread thread_;
};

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
