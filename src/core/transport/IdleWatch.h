#pragma once
// Ends a transfer in which no byte has moved, either way, for a given time: no byte of a body
// (libcurl's counters) and no header line (the header callback's moves). Connecting, the TLS
// handshake included, is the connect time-out's matter and does not count.

#include <curl/curl.h>

#include <chrono>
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

 private:
  using Clock = std::chrono::steady_clock;
  int Check(curl_off_t down, curl_off_t up);
  bool Connecting() const;

  CURL* handle_ = nullptr;
  std::chrono::milliseconds limit_{0};
  Clock::time_point last_;  // of the last move
  curl_off_t down_ = 0;
  curl_off_t up_ = 0;
  unsigned long moves_ = 0;
  unsigned long movesSeen_ = 0;
  bool expired_ = false;
};
