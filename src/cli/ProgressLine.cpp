#include "ProgressLine.h"

#include <algorithm>
#include <cstdio>

#include "platform/Console.h"

namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(100);
constexpr const char* EraseLine = "\r\x1b[K";  // to the line's start, then erase it

}  // namespace

void ProgressLine::Done(long done, long failures) {
  if (!shown_ || (total_ ? *total_ < 2 : done < 2)) return;
  const Clock::time_point now = Clock::now();
  if (drawn_ && now - lastDraw_ < RedrawInterval && (!total_ || done < *total_)) return;
  const double seconds = std::max(std::chrono::duration<double>(now - start_).count(), 1e-3);
  const double rate = static_cast<double>(done) / seconds;
  char line[160];
  const int length =
      total_ ? std::snprintf(line, sizeof line, "%s%ld/%ld done, %.0f calls/s, %ld failed",
                             EraseLine, done, *total_, rate, failures)
             : std::snprintf(line, sizeof line, "%s%ld done, %.0f calls/s, %ld failed",
                             EraseLine, done, rate, failures);
  Write(Stream::Err, std::string_view(line, static_cast<size_t>(length)));
  drawn_ = true;
  lastDraw_ = now;
}

void ProgressLine::Clear() {
  if (!drawn_) return;
  Write(Stream::Err, EraseLine);
  drawn_ = false;
}
