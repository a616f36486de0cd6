// Runs a program as the child of this small process and writes the child's own figures to a
// file: wall ms from the fork to its exit, CPU ms (user + system) and peak RSS KiB from wait4.
// A child's ru_maxrss starts from the peak of the process that forked it (fork copies that peak
// and exec keeps it): forked straight from the Python runner, a program would show the runner's
// size; forked from here, whose peak is about 1.5 MiB, it shows its own.
//
//   fresh_process FIGURES PROGRAM [ARG...]
//
// Exits with the child's status (128 + the signal when a signal ended it). Only the C library
// is used, to keep this process small; vfork, as the runner's own start of a child, keeps the
// child's CPU time as it was when the runner forked it (posix_spawn's child costs 0.2 ms more).

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace {

double Ms(const timespec& t) { return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6; }
double Ms(const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; }

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return Ms(now);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fputs("usage: fresh_process FIGURES PROGRAM [ARG...]\n", stderr);
    return 2;
  }
  const double start = NowMs();
  const pid_t child = vfork();
  if (child == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) {
    std::perror("fresh_process");
    return 1;
  }
  const double wall = NowMs() - start;
  std::FILE* figures = std::fopen(argv[1], "w");
  if (!figures) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(figures, "process_wall_ms=%.6g process_cpu_ms=%.6g process_peak_rss_kib=%ld\n", wall,
               Ms(usage.ru_utime) + Ms(usage.ru_stime), usage.ru_maxrss);
  std::fclose(figures);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}
