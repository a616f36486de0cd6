#pragma once
// The progress of a batch on a terminal: one line on standard error, redrawn in place.

#include <chrono>
#include <cstdint>
#include <optional>

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  // `shown`: standard error is a terminal. `total`: the number of AuthIDs, when known.
  // `fileBytes`: the size of the file the AuthIDs are read from, when they are (its number of
  // lines is not known before it has been read).
  ProgressLine(bool shown, std::optional<long> total, std::optional<std::uint64_t> fileBytes)
      : shown_(shown), total_(total), fileBytes_(fileBytes) {}

  // After each AuthID, with the bytes of the file read so far: redraws the line, at most ten
  // times a second, once the batch has more than one AuthID (or an unknown number, from the
  // second on): done of total, or done and the part of the file read; calls a second; failures.
  void Done(long done, long failures, std::uint64_t bytesRead);

  // Removes the line, so that a record or a question can be written; the next Done redraws it.
  void Clear();

 private:
  bool shown_;
  std::optional<long> total_;
  std::optional<std::uint64_t> fileBytes_;
  bool drawn_ = false;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastDraw_{};
};
