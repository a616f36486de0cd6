#pragma once
// Ends a transfer in which no byte has moved, either way, for a given time. Connecting, the TLS
// handshake included, is the connect time-out's matter and does not count.

#include <curl/curl.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

class IdleWatch {
 public:
  // Before each transfer of `handle`. A limit of zero or less sets none.
  void Start(CURL* handle, std::chrono::milliseconds limit);
  // A byte moved that libcurl's counters do not show, such as a header line, or time passed that
  // does not count; the next check starts the idle time afresh. (Counted, as libcurl counts the
  // body's bytes, rather than timed: a header line is one of many.)
  void Moved() { ++moves_; }
  bool Expired() const { return expired_; }
  // The reason a transfer that expired ended, in libcurl's manner.
  std::string Text() const;

  // CURLOPT_XFERINFOFUNCTION with this watch as its data: non-zero ends the transfer.
  static int OnProgress(void* self, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal,
                        curl_off_t upNow);
  // CURLOPT_SOCKOPTFUNCTION with this watch as its data: notes each socket libcurl opens.
  static int OnSocket(void* self, curl_socket_t socket, curlsocktype purpose);

 private:
  using Clock = std::chrono::steady_clock;
  int Check(curl_off_t down, curl_off_t up);
  std::optional<std::uint64_t> Traffic();
  curl_socket_t JoinedSocket() const;
  bool Connecting() const;

  CURL* handle_ = nullptr;
  std::chrono::milliseconds limit_{0};
  Clock::time_point last_;
  Clock::time_point read_;  // when the system's count was last read
  curl_off_t down_ = 0;
  curl_off_t up_ = 0;
  // The system's count of the connection's bytes when last read, where it counts; nullopt until
  // read after libcurl's counters last moved.
  std::optional<std::uint64_t> traffic_;
  std::array<curl_socket_t, 4> sockets_{CURL_SOCKET_BAD, CURL_SOCKET_BAD, CURL_SOCKET_BAD,
                                        CURL_SOCKET_BAD};  // the last opened, newest first
  // The one of them that carries the connection; nullopt until looked for after one opened.
  std::optional<curl_socket_t> joined_;
  unsigned long moves_ = 0;
  unsigned long movesSeen_ = 0;
  bool expired_ = false;
};
