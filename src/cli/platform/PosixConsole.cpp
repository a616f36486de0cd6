// The console of a POSIX system: file descriptors 0, 1 and 2, termios for the no-echo read and
// SIGINT.

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/Console.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

int DescriptorOf(Stream stream) {
  return stream == Stream::In ? STDIN_FILENO : stream == Stream::Out ? STDOUT_FILENO : STDERR_FILENO;
}

// Reads one byte; false at the end, on an error, or when a signal came.
bool ReadByte(char& byte) { return read(STDIN_FILENO, &byte, 1) == 1; }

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

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

bool IsTerminal(Stream stream) { return isatty(DescriptorOf(stream)) == 1; }

// A write cut short by a signal goes on with the rest: a record is never left half written.
void Write(Stream stream, std::string_view utf8) {
  while (!utf8.empty()) {
    const ssize_t written = write(DescriptorOf(stream), utf8.data(), utf8.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    utf8.remove_prefix(static_cast<size_t>(written));
  }
}

size_t ReadInput(char* buffer, size_t size) {
  while (!interrupted) {
    const ssize_t got = read(STDIN_FILENO, buffer, size);
    if (got >= 0) return static_cast<size_t>(got);
    if (errno != EINTR) return 0;
  }
  return 0;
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
