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

// What replaces a stream of the pipes or the terminal.
struct UserauthRedirects {
  std::string inFile = {};   // standard input read from this file
  std::string outFile = {};  // standard output written to this file (which must exist)
  bool closeIn = false;      // standard input closed
  bool closeOut = false;     // standard output closed
  bool nonBlockingOut = false;  // standard output a pipe set non-blocking, as a parent may leave it
};

class UserauthProcess {
 public:
  enum class Streams { Pipes, Terminal };
  using Redirects = UserauthRedirects;

  UserauthProcess(const std::vector<std::string>& args, Streams streams = Streams::Pipes,
                  const Redirects& redirects = {});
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
  // Closes the reading end of standard output, as a reader that has gone.
  void CloseOutput();
  // With a terminal: whether it shows what is typed (still known after the process ended).
  bool TerminalEchoes() const;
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
  int slaveFd_ = -1;  // the terminal's own side, kept so its settings outlive the process
  bool terminal_;
  bool endInput_ = false;
  std::string queued_;
  std::string out_;
  std::string err_;
};

// Runs userauth with `args` and `input` on its standard input, to its end.
UserauthEnd RunUserauth(const std::vector<std::string>& args, const std::string& input = {},
                        const UserauthProcess::Redirects& redirects = {});
