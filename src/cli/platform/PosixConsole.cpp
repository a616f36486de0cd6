// The console of a POSIX system: file descriptors 0, 1 and 2, termios for the no-echo read and
// SIGINT.

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/Console.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

int DescriptorOf(Stream stream) {
  return stream == Stream::In ? STDIN_FILENO : stream == Stream::Out ? STDOUT_FILENO : STDERR_FILENO;
}

[[noreturn]] void RaiseStreamError(const char* what) {
  throw StreamError(std::string(what) + std::strerror(errno));
}

// Waits until standard input has something to read; false once Ctrl-C has come. SIGINT is let in
// only while waiting, so one that comes just before the wait ends it too instead of being missed
// by a read that then blocks. The mask is this thread's: libcurl's resolver may run others.
bool AwaitInput() {
  sigset_t blocked, old;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  pthread_sigmask(SIG_BLOCK, &blocked, &old);
  pollfd input{STDIN_FILENO, POLLIN, 0};
  while (!interrupted && ppoll(&input, 1, nullptr, &old) < 0 && errno == EINTR) {
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return !interrupted;
}

// Waits until the descriptor can take more bytes, or has failed (the next write says how).
void AwaitRoom(int descriptor) {
  pollfd room{descriptor, POLLOUT, 0};
  while (poll(&room, 1, -1) < 0 && errno == EINTR) {
  }
}

// Reads one byte; false at the end, on an error, or when Ctrl-C came.
bool ReadByte(char& byte) { return AwaitInput() && read(STDIN_FILENO, &byte, 1) == 1; }

// Keeps the terminal's echo off for the life of the object.
class EchoOff {
 public:
  EchoOff() : active_(tcgetattr(STDIN_FILENO, &saved_) == 0) {
    if (!active_) return;
    termios quiet = saved_;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
  }
  ~EchoOff() {
    if (active_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  termios saved_{};
  bool active_;
};

}  // namespace

ClosedStreams OccupyClosedStreams() {
  bool closed[3];
  for (int fd = 0; fd < 3; ++fd) closed[fd] = fcntl(fd, F_GETFD) == -1 && errno == EBADF;
  // open() takes the lowest free descriptor: the closed ones, in order.
  for (int fd = 0; fd < 3; ++fd)
    if (closed[fd] && open("/dev/null", O_RDWR) < 0) break;
  return {closed[0], closed[1], closed[2]};
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

bool IsTerminal(Stream stream) { return isatty(DescriptorOf(stream)) == 1; }

std::string_view EndOfInputKeys() { return "Ctrl-D"; }

// A write cut short by a signal goes on with the rest: a record is never left half written. A
// descriptor that another process set non-blocking (the flag goes with a shared pipe or
// terminal) is waited on while it is full.
void Write(Stream stream, std::string_view utf8) {
  while (!utf8.empty()) {
    const ssize_t written = write(DescriptorOf(stream), utf8.data(), utf8.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      AwaitRoom(DescriptorOf(stream));
      continue;
    }
    if (written <= 0) {
      if (stream != Stream::Out) return;
      if (written == 0) errno = EIO;
      RaiseStreamError("cannot write to standard output: ");
    }
    utf8.remove_prefix(static_cast<size_t>(written));
  }
}

size_t ReadInput(char* buffer, size_t size) {
  while (AwaitInput()) {
    const ssize_t got = read(STDIN_FILENO, buffer, size);
    if (got >= 0) return static_cast<size_t>(got);
    if (errno != EINTR) RaiseStreamError("cannot read standard input: ");
  }
  return 0;
}

std::optional<std::uint64_t> InputFileSize() {
  struct stat status {};
  if (fstat(STDIN_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  const off_t at = lseek(STDIN_FILENO, 0, SEEK_CUR);
  if (at < 0 || at > status.st_size) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size - at);
}

std::optional<std::string> ReadTerminalLine(std::string_view prompt, bool echo) {
  std::optional<EchoOff> quiet;
  if (!echo) quiet.emplace();
  Write(Stream::Err, prompt);
  std::string line;
  char byte = 0;
  while (ReadByte(byte) && byte != '\n') line.push_back(byte);
  if (!echo) Write(Stream::Err, "\n");  // the line end the user typed was not shown
  if (byte != '\n' || interrupted) return std::nullopt;
  if (line.ends_with('\r')) line.pop_back();
  return line;
}

void CatchInterrupt() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // no SA_RESTART: a blocked read returns at once
  sigaction(SIGINT, &action, nullptr);
}

bool Interrupted() { return interrupted != 0; }
