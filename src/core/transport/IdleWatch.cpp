#include "transport/IdleWatch.h"

#include <algorithm>

#include "platform/SocketTraffic.h"

void IdleWatch::Start(CURL* handle, std::chrono::milliseconds limit) {
  handle_ = handle;
  limit_ = limit;
  last_ = Clock::now();
  read_ = {};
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
  if (down != down_ || up != up_ || moves_ != movesSeen_ || Connecting()) {
    down_ = down;
    up_ = up;
    movesSeen_ = moves_;
    traffic_ = std::nullopt;  // read afresh once libcurl's counters stand still
    last_ = now;
    return 0;
  }
  // libcurl counts the bodies only: a header line or TLS record on its way is movement too. The
  // system's count is asked for only once libcurl's have stood still for a millisecond, the one
  // time it can tell more, and then once a millisecond at most while the limit is not reached:
  // the rule is kept in milliseconds, and an answer that comes within one costs no reading.
  constexpr std::chrono::milliseconds Tick{1};
  if ((now - last_ < Tick || now - read_ < Tick) && now - last_ < limit_) return 0;
  read_ = now;
  const std::optional<std::uint64_t> traffic = Traffic();
  if (traffic != traffic_) {
    traffic_ = traffic;
    last_ = now;
    return 0;
  }
  expired_ = now - last_ >= limit_;
  return expired_ ? 1 : 0;
}

int IdleWatch::OnSocket(void* self, curl_socket_t socket, curlsocktype purpose) {
  auto& watch = *static_cast<IdleWatch*>(self);
  if (purpose == CURLSOCKTYPE_IPCXN) {
    std::copy_backward(watch.sockets_.begin(), watch.sockets_.end() - 1, watch.sockets_.end());
    watch.sockets_.front() = socket;
    watch.joined_.reset();
  }
  return CURL_SOCKOPT_OK;
}

// The traffic of the connection under way. Its socket is looked for once after each new one
// opened: it stays the connection's until libcurl opens another.
std::optional<std::uint64_t> IdleWatch::Traffic() {
  if (!joined_) joined_ = JoinedSocket();
  if (*joined_ == CURL_SOCKET_BAD) return std::nullopt;
  return SocketTraffic(static_cast<long long>(*joined_));
}

// The socket opened last that joins the connection's ports (libcurl 7.88 names its active
// socket only once a transfer is done).
curl_socket_t IdleWatch::JoinedSocket() const {
  long localPort = 0;
  long peerPort = 0;
  curl_easy_getinfo(handle_, CURLINFO_LOCAL_PORT, &localPort);
  curl_easy_getinfo(handle_, CURLINFO_PRIMARY_PORT, &peerPort);
  for (const curl_socket_t socket : sockets_) {
    if (socket == CURL_SOCKET_BAD) continue;
    if (SocketJoins(static_cast<long long>(socket), localPort, peerPort)) return socket;
  }
  return CURL_SOCKET_BAD;
}

// libcurl gives the time until the request could go out, 0 while it is still connecting.
bool IdleWatch::Connecting() const {
  curl_off_t connected = 0;
  curl_easy_getinfo(handle_, CURLINFO_PRETRANSFER_TIME_T, &connected);
  return connected == 0;
}
