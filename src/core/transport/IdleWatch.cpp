#include "transport/IdleWatch.h"

#include <algorithm>

#include "platform/SocketTraffic.h"

void IdleWatch::Start(CURL* handle, std::chrono::milliseconds limit) {
  handle_ = handle;
  limit_ = limit;
  last_ = Clock::now();
  down_ = 0;
  up_ = 0;
  traffic_ = std::nullopt;
  expired_ = false;
}

std::string IdleWatch::Text() const {
  return "Operation timed out: no data moved for " + std::to_string(limit_.count()) +
         " milliseconds";
}

int IdleWatch::OnProgress(void* self, curl_off_t, curl_off_t downNow, curl_off_t,
                          curl_off_t upNow) {
  return static_cast<IdleWatch*>(self)->Check(downNow, upNow);
}

int IdleWatch::Check(curl_off_t down, curl_off_t up) {
  if (limit_ <= std::chrono::milliseconds::zero()) return 0;
  const Clock::time_point now = Clock::now();
  // libcurl counts the bodies only: a header line or TLS record on its way is movement too.
  const std::optional<std::uint64_t> traffic = Traffic();
  const bool moved = down != down_ || up != up_ || moves_ != movesSeen_ || traffic != traffic_;
  if (moved || Connecting()) {
    down_ = down;
    up_ = up;
    traffic_ = traffic;
    movesSeen_ = moves_;
    last_ = now;
    return 0;
  }
  expired_ = now - last_ >= limit_;
  return expired_ ? 1 : 0;
}

int IdleWatch::OnSocket(void* self, curl_socket_t socket, curlsocktype purpose) {
  auto& sockets = static_cast<IdleWatch*>(self)->sockets_;
  if (purpose == CURLSOCKTYPE_IPCXN) {
    std::copy_backward(sockets.begin(), sockets.end() - 1, sockets.end());
    sockets.front() = socket;
  }
  return CURL_SOCKOPT_OK;
}

// The traffic of the connection under way: the socket opened for it that still joins its ports.
std::optional<std::uint64_t> IdleWatch::Traffic() const {
  long localPort = 0;
  long peerPort = 0;
  curl_easy_getinfo(handle_, CURLINFO_LOCAL_PORT, &localPort);
  curl_easy_getinfo(handle_, CURLINFO_PRIMARY_PORT, &peerPort);
  for (const curl_socket_t socket : sockets_) {
    if (socket == CURL_SOCKET_BAD) continue;
    if (const auto traffic = SocketTraffic(static_cast<long long>(socket), localPort, peerPort))
      return traffic;
  }
  return std::nullopt;
}

// libcurl gives the time until the request could go out, 0 while it is still connecting.
bool IdleWatch::Connecting() const {
  curl_off_t connected = 0;
  curl_easy_getinfo(handle_, CURLINFO_PRETRANSFER_TIME_T, &connected);
  return connected == 0;
}
