#include "transport/IdleWatch.h"

void IdleWatch::Start(std::chrono::milliseconds limit) {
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

int IdleWatch::Check(curl_off_t down, curl_off_t up) {
  const Clock::time_point now = Clock::now();
  if (down != down_ || up != up_) {
    down_ = down;
    up_ = up;
    last_ = now;
    return 0;
  }
  expired_ = now - last_ >= limit_;
  return expired_ ? 1 : 0;
}
