#include "transport/IdleWatch.h"

void IdleWatch::Start(CURL* handle, std::chrono::milliseconds limit) {
  handle_ = handle;
  limit_ = limit;
  last_ = Clock::now();
  down_ = 0;
  up_ = 0;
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

// libcurl counts the bodies' bytes; the header callback counts the header lines as moves. The
// same rule on every system: nothing else is asked of it.
int IdleWatch::Check(curl_off_t down, curl_off_t up) {
  if (limit_ <= std::chrono::milliseconds::zero()) return 0;
  const Clock::time_point now = Clock::now();
  if (down != down_ || up != up_ || moves_ != movesSeen_ || Connecting()) {
    down_ = down;
    up_ = up;
    movesSeen_ = moves_;
    last_ = now;
    return 0;
  }
  expired_ = now - last_ >= limit_;
  return expired_ ? 1 : 0;
}

// libcurl gives the time until the request could go out, 0 while it is still connecting.
bool IdleWatch::Connecting() const {
  curl_off_t connected = 0;
  curl_easy_getinfo(handle_, CURLINFO_PRETRANSFER_TIME_T, &connected);
  return connected == 0;
}
