#pragma once
// The progress of a batch on a terminal: one line on standard error, redrawn in place.

#include <chrono>
#include <optional>

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  // `shown`: standard error is a terminal. `total`: the number of AuthIDs, when known.
  ProgressLine(bool shown, std::optional<long> total) : shown_(shown), total_(total) {}

  // After each AuthID: redraws the line, at most ten times a second, once the batch has more
  // than one AuthID (or an unknown number, from the second on).
  void Done(long done, long failures);

  // Removes the line, so that a record or a question can be written; the next Done redraws it.
  void Clear();

 private:
  bool shown_;
  std::optional<long> total_;
  bool drawn_ = false;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastDraw_{};
};
