#pragma once
// userauth run as a process of its own, its standard streams in the test's hands: pipes, or a
// pseudo-terminal for standard input and standard error. Every wait is bounded; the process is
// killed by its id when the object goes while it still runs.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct UserauthEnd {
  int status = -1;  // the exit status; -1 when it was killed or ended by a signal
  std::string out;  // standard output
  std::string err;  // standard error (with a terminal: all the terminal showed)
};

class UserauthProcess {
 public:
  enum class Streams { Pipes, Terminal };

  UserauthProcess(const std::vector<std::string>& args, Streams streams = Streams::Pipes);
  ~UserauthProcess();
  UserauthProcess(const UserauthProcess&) = delete;
  UserauthProcess& operator=(const UserauthProcess&) = delete;

  // Queues bytes for standard input (with a terminal: typed on it).
  void Type(std::string_view bytes);
  // Closes standard input once the queued bytes are written (not for a terminal).
  void EndInput();
  // Passes the streams until `seen(out, err)` holds; false when it did not within `limit`.
  bool WaitFor(const std::function<bool(const std::string& out, const std::string& err)>& seen,
               std::chrono::seconds limit = std::chrono::seconds(30));
  // Sends SIGINT, as Ctrl-C on a terminal would.
  void Interrupt();
  // Passes the streams until the process has ended and collects what it wrote.
  UserauthEnd Finish(std::chrono::seconds limit = std::chrono::seconds(60));

  const std::string& Out() const { return out_; }
  const std::string& Err() const { return err_; }

 private:
  bool Pass(std::chrono::steady_clock::time_point deadline);
  void WriteQueued();

  pid_t pid_ = -1;
  int inFd_ = -1;   // standard input, or the terminal's master side
  int outFd_ = -1;  // standard output
  int errFd_ = -1;  // standard error; with a terminal the same as inFd_
  bool terminal_;
  bool endInput_ = false;
  std::string queued_;
  std::string out_;
  std::string err_;
};

// Runs userauth with `args` and `input` on its standard input, to its end.
UserauthEnd RunUserauth(const std::vector<std::string>& args, const std::string& input = {});
