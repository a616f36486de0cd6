/*
 * Starts the program with its streams on pipes or a pseudo-terminal and moves their bytes with
 * poll in the calling thread. Typing and ending the input only record what is wanted; bytes move
 * in Pass, which WaitFor and Finish repeat until a condition, the process's end or a deadline. A
 * descriptor set to -1 is closed, and poll skips it. Once Finish has reaped the process it sets
 * pid_ to -1, so the destructor has nothing left to kill.
 */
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

// Never negative, since poll takes a negative timeout as waiting without end.
int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Appends what `fd` has to `text`; closes it and sets it to -1 at its end.
void ReadSome(int& fd, std::string& text) {
  char chunk[4096];
  // One read a round; what exceeds the chunk waits for the next poll. An interrupted read leaves
  // the descriptor open, to be tried again.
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
  fcntl(slave, F_SETFD, FD_CLOEXEC);
}

// The spawn actions run in the order added, so these come after the dup2 calls and replace what
// those set up.
void AddRedirects(posix_spawn_file_actions_t& actions, const UserauthProcess::Redirects& r) {
  if (!r.inFile.empty())
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, r.inFile.c_str(), O_RDONLY, 0);
  if (!r.outFile.empty())
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, r.outFile.c_str(), O_WRONLY, 0);
  if (r.closeIn) posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
  if (r.closeOut) posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
}

}  // namespace

UserauthProcess::UserauthProcess(const std::vector<std::string>& args, Streams streams,
                                 const Redirects& redirects)
    : terminal_(streams == Streams::Terminal) {
  int in[2], out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // The flag belongs to the open pipe, not to the descriptor, so the child's copy made by dup2 has
  // it too.
  if (redirects.nonBlockingOut) fcntl(out[1], F_SETFL, fcntl(out[1], F_GETFL) | O_NONBLOCK);
  if (terminal_) {
    // The master takes the writing place and the slave the reading place, so the code below serves
    // pipes and terminal alike.
    OpenTerminal(in[1], in[0]);
    err[0] = in[1];
    err[1] = in[0];
  } else if (pipe2(in, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 leaves the copy without close-on-exec: the child keeps these three, and the originals
  // close when the program starts.
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  AddRedirects(actions, redirects);
  std::vector<std::string> words = {USERAUTH_PATH};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of words, which must not change or go before the spawn.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, USERAUTH_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (terminal_)
    slaveFd_ = in[0];
  else
    close(in[0]);
  // While the parent held this writing end, reading the output would never come to an end.
  close(out[1]);
  if (!terminal_) close(err[1]);
  inFd_ = in[1];
  outFd_ = out[0];
  errFd_ = err[0];
  if (spawned != 0) throw std::runtime_error("cannot start " USERAUTH_PATH);
}

UserauthProcess::~UserauthProcess() {
  // A result of 0 means still running; if it had ended, this same call reaps it.
  if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  // With a terminal errFd_ equals inFd_, so it is left out here to avoid closing one descriptor
  // twice.
  for (int fd : {inFd_, outFd_, terminal_ ? -1 : errFd_, slaveFd_})
    if (fd >= 0) close(fd);
}

void UserauthProcess::Type(std::string_view bytes) { queued_ += bytes; }

void UserauthProcess::EndInput() { endInput_ = true; }

void UserauthProcess::Interrupt() { kill(pid_, SIGINT); }

void UserauthProcess::CloseOutput() {
  if (outFd_ >= 0) close(outFd_);
  outFd_ = -1;
}

bool UserauthProcess::TerminalEchoes() const {
  termios settings{};
  return slaveFd_ >= 0 && tcgetattr(slaveFd_, &settings) == 0 && (settings.c_lflag & ECHO);
}

bool UserauthProcess::WaitFor(
    const std::function<bool(const std::string& out, const std::string& err)>& seen,
    std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  // Both texts hold all that was collected since the start, so something that arrived in an
  // earlier wait counts at once.
  while (!seen(out_, err_))
    if (!Pass(deadline)) return seen(out_, err_);
  return true;
}

// The terminal's side kept open here means its master never reports an end: the process's end
// is what ends the passing, and what it wrote is collected after it.
UserauthEnd UserauthProcess::Finish(std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  int status = 0;
  bool ended = false;
  while (!ended && Clock::now() < deadline) {
    // Slices of at most 50 ms let the process's end be noticed while its streams are silent. The
    // sleep keeps the loop from spinning once both are closed and Pass returns at once.
    if (!Pass(std::min(deadline, Clock::now() + std::chrono::milliseconds(50)))) usleep(10'000);
    ended = waitpid(pid_, &status, WNOHANG) == pid_;
  }
  if (!ended) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  pid_ = -1;
  // Output may still lie in the pipes after the process ended; this stops when both streams are
  // closed or 200 ms bring nothing.
  while (Pass(Clock::now() + std::chrono::milliseconds(200))) {
  }
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out_, err_};
}

// One round of passing bytes; false when nothing can move any more or the deadline has passed.
bool UserauthProcess::Pass(Clock::time_point deadline) {
  WriteQueued();
  // Room is polled for only while bytes are queued: an idle pipe is nearly always writable and
  // would end each poll at once.
  const bool writing = !queued_.empty() && inFd_ >= 0 && !terminal_;
  pollfd fds[3] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}, {writing ? inFd_ : -1, POLLOUT, 0}};
  if (outFd_ < 0 && errFd_ < 0) return false;
  if (poll(fds, 3, MillisecondsUntil(deadline)) <= 0) return false;
  // Any event leads to a read, a hang-up too, because the read is what finds the end and closes
  // the descriptor.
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
      // The cap keeps a blocking descriptor from stalling on a long write. 10 000 queued bytes go
      // as 4096, 4096 and 1808 in three rounds, if each write is taken whole.
      const ssize_t written = write(inFd_, queued_.data(), std::min<size_t>(queued_.size(), 4096));
      if (written > 0) queued_.erase(0, static_cast<size_t>(written));
      // Nobody reads any more; dropping the rest lets the close below happen.
      if (written < 0 && errno == EPIPE) queued_.clear();
    }
  }
  if (queued_.empty() && endInput_ && !terminal_) {
    close(inFd_);
    inFd_ = -1;
  }
}

UserauthEnd RunUserauth(const std::vector<std::string>& args, const std::string& input,
                        const UserauthProcess::Redirects& redirects) {
  // Input is queued whole and passed in the same rounds that collect output, so neither side waits
  // on a full pipe for the other.
  UserauthProcess process(args, UserauthProcess::Streams::Pipes, redirects);
  process.Type(input);
  process.EndInput();
  return process.Finish();
}
