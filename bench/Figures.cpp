/*
 * Reads the process's own CPU time and memory from getrusage and /proc and prints figures as one
 * line. A Stopwatch notes both clocks at construction and subtracts on each query, so reading it
 * does not restart it.
 */
#include "Figures.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace bench {

double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// VmHWM, the peak of this program's own memory: getrusage's figure would carry over the peak of
// the process that started it, which exec keeps.
long PeakRssKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  // Reached when the file gives no VmHWM line, so -1 means no figure.
  return -1;
}

void ResetPeakRss() { std::ofstream("/proc/self/clear_refs") << "5"; }

long CurrentRssKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  // statm counts pages: 500 resident pages of 4096 bytes give 500 * 4 = 2000 KiB.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

Stopwatch::Stopwatch() : wall_(std::chrono::steady_clock::now()), cpu_(ProcessCpuMs()) {}

double Stopwatch::WallMs() const {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_)
      .count();
}

double Stopwatch::CpuMs() const { return ProcessCpuMs() - cpu_; }

void PrintFigures(std::initializer_list<std::pair<std::string_view, double>> figures) {
  const char* separator = "";
  for (const auto& [name, value] : figures) {
    // The precision bounds the name, since a string_view need not end in a zero byte.
    std::printf("%s%.*s=%.6g", separator, static_cast<int>(name.size()), name.data(), value);
    separator = " ";
  }
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace bench
