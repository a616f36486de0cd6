#include "UserauthProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A test writes to a process that may have stopped reading: that is an error, not a signal.
const bool PipeSignalIgnored = signal(SIGPIPE, SIG_IGN) != SIG_ERR;

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Appends what `fd` has to `text`; closes it and sets it to -1 at its end.
void ReadSome(int& fd, std::string& text) {
  char chunk[4096];
  const ssize_t got = read(fd, chunk, sizeof chunk);
  if (got > 0) {
    text.append(chunk, static_cast<size_t>(got));
  } else if (got == 0 || errno != EINTR) {  // a terminal whose other side closed: EIO
    close(fd);
    fd = -1;
  }
}

// A terminal whose output is passed as written (no CR added before LF), echo on, line by line.
void OpenTerminal(int& master, int& slave) {
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
    throw std::runtime_error("openpty failed");
  termios settings{};
  tcgetattr(slave, &settings);
  settings.c_oflag &= ~tcflag_t(ONLCR);
  tcsetattr(slave, TCSANOW, &settings);
  fcntl(master, F_SETFD, FD_CLOEXEC);
}

}  // namespace

UserauthProcess::UserauthProcess(const std::vector<std::string>& args, Streams streams)
    : terminal_(streams == Streams::Terminal) {
  int in[2], out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (terminal_) {
    OpenTerminal(in[1], in[0]);
    err[0] = in[1];
    err[1] = in[0];
  } else if (pipe2(in, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  std::vector<std::string> words = {USERAUTH_PATH};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, USERAUTH_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  if (!terminal_) close(err[1]);
  inFd_ = in[1];
  outFd_ = out[0];
  errFd_ = err[0];
  if (spawned != 0) throw std::runtime_error("cannot start " USERAUTH_PATH);
}

UserauthProcess::~UserauthProcess() {
  if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {inFd_, outFd_, terminal_ ? -1 : errFd_})
    if (fd >= 0) close(fd);
}

void UserauthProcess::Type(std::string_view bytes) { queued_ += bytes; }

void UserauthProcess::EndInput() { endInput_ = true; }

void UserauthProcess::Interrupt() { kill(pid_, SIGINT); }

bool UserauthProcess::WaitFor(
    const std::function<bool(const std::string& out, const std::string& err)>& seen,
    std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!seen(out_, err_))
    if (!Pass(deadline)) return seen(out_, err_);
  return true;
}

UserauthEnd UserauthProcess::Finish(std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  while (outFd_ >= 0 || errFd_ >= 0)
    if (!Pass(deadline)) break;
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    usleep(20'000);
  }
  pid_ = -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out_, err_};
}

// One round of passing bytes; false when nothing can move any more or the deadline has passed.
bool UserauthProcess::Pass(Clock::time_point deadline) {
  WriteQueued();
  const bool writing = !queued_.empty() && inFd_ >= 0 && !terminal_;
  pollfd fds[3] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}, {writing ? inFd_ : -1, POLLOUT, 0}};
  if (outFd_ < 0 && errFd_ < 0) return false;
  if (poll(fds, 3, MillisecondsUntil(deadline)) <= 0) return false;
  if (fds[0].revents) ReadSome(outFd_, out_);
  if (fds[1].revents) {
    ReadSome(errFd_, err_);
    if (terminal_ && errFd_ < 0) inFd_ = -1;  // the same descriptor, now closed
  }
  return true;
}

// Writes what standard input takes now without blocking.
void UserauthProcess::WriteQueued() {
  if (inFd_ < 0) return;
  if (!queued_.empty()) {
    pollfd ready{inFd_, POLLOUT, 0};
    if (poll(&ready, 1, 0) == 1 && (ready.revents & POLLOUT)) {
      const ssize_t written = write(inFd_, queued_.data(), std::min<size_t>(queued_.size(), 4096));
      if (written > 0) queued_.erase(0, static_cast<size_t>(written));
      if (written < 0 && errno == EPIPE) queued_.clear();
    }
  }
  if (queued_.empty() && endInput_ && !terminal_) {
    close(inFd_);
    inFd_ = -1;
  }
}

UserauthEnd RunUserauth(const std::vector<std::string>& args, const std::string& input) {
  UserauthProcess process(args);
  process.Type(input);
  process.EndInput();
  return process.Finish();
}
