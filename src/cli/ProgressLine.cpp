/*
 * Done decides whether a redraw is due, then composes the line and writes it in one piece; drawn_
 * records whether there is a line for Clear to erase.
 */
#include "ProgressLine.h"

#include <algorithm>
#include <cstdio>

#include "platform/Console.h"

namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(100);
constexpr const char* EraseLine = "\r\x1b[K";  // to the line's start, then erase it

}  // namespace

void ProgressLine::Done(long done, long failures, std::uint64_t bytesRead) {
  if (!shown_ || (total_ ? *total_ < 2 : done < 2)) return;
  const Clock::time_point now = Clock::now();
  // The last AuthID is drawn even within the interval, so the final count is not skipped.
  const bool last = total_ ? done == *total_ : fileBytes_ && bytesRead >= *fileBytes_;
  if (drawn_ && now - lastDraw_ < RedrawInterval && !last) return;
  // The floor of one millisecond keeps the division below from dividing by zero.
  const double seconds = std::max(std::chrono::duration<double>(now - start_).count(), 1e-3);
  const double rate = static_cast<double>(done) / seconds;
  char count[64];
  if (total_)
    std::snprintf(count, sizeof count, "%ld/%ld done", done, *total_);
  else if (fileBytes_ && *fileBytes_ > 0)
    std::snprintf(count, sizeof count, "%ld done, %llu %% of the file", done,
                  static_cast<unsigned long long>(std::min(bytesRead, *fileBytes_) * 100 /
                                                  *fileBytes_));
  else
    std::snprintf(count, sizeof count, "%ld done", done);
  char line[160];
  const int length = std::snprintf(line, sizeof line, "%s%s, %.0f calls/s, %ld failed", EraseLine,
                                   count, rate, failures);
  Write(Stream::Err, std::string_view(line, static_cast<size_t>(length)));
  drawn_ = true;
  lastDraw_ = now;
}

void ProgressLine::Clear() {
  if (!drawn_) return;
  Write(Stream::Err, EraseLine);
  // This also lifts the interval, so the next Done may redraw at once.
  drawn_ = false;
}
