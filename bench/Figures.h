#pragma once
// What a benchmark program reports of itself: wall and CPU time of a stretch of work, resident
// memory now and at its peak, printed as one line of name=value pairs for the runner to read.

#include <chrono>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace bench {

// Wall and CPU time since construction.
class Stopwatch {
 public:
  Stopwatch();
  double WallMs() const;
  double CpuMs() const;

 private:
  std::chrono::steady_clock::time_point wall_;
  double cpu_;
};

// The process's CPU time (user + system) in milliseconds.
double ProcessCpuMs();
// Resident memory now, and its peak since the program started or since the last ResetPeakRss(),
// in KiB.
long CurrentRssKiB();
long PeakRssKiB();
// Starts the peak afresh from the resident memory now.
void ResetPeakRss();

// Prints "name=value name=value ..." and a line end to stdout.
void PrintFigures(std::initializer_list<std::pair<std::string_view, double>> figures);

// The warm loop: `calls(n)` makes n calls and says whether all succeeded. Makes `warmUp` calls
// untimed, then `count` timed ones, and prints their figures; the exit status of the program.
template <typename Calls>
int TimedLoop(long warmUp, long count, Calls&& calls) {
  if (!calls(warmUp)) return 1;
  const Stopwatch watch;
  if (!calls(count)) return 1;
  const double wall = watch.WallMs();
  const double cpu = watch.CpuMs();
  PrintFigures({{"calls", double(count)},
                {"wall_ms", wall},
                {"cpu_ms", cpu},
                {"peak_rss_kib", double(PeakRssKiB())}});
  return 0;
}

}  // namespace bench
