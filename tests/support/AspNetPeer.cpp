#include "AspNetPeer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const char* const kLauncher = AUTH_SOURCE_DIR "/scripts/demo-service.sh";
// The launcher waits up to 60 s for the first WSDL answer; this leaves it room to clean up.
constexpr auto kStartLimit = std::chrono::seconds(90);
constexpr auto kStopLimit = std::chrono::seconds(30);

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for child `pid` until `deadline`; kills it once the deadline has passed.
// Returns its exit status, or nothing when it had to be killed.
std::optional<int> Reap(pid_t pid, Clock::time_point deadline) {
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return std::nullopt;
    }
    usleep(50'000);
  }
  return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
}

struct LauncherRun {
  std::optional<int> exit_code;  // nothing when killed or ended by a signal
  std::string output;            // its standard output
};

// Runs the launcher with `command` and `state_dir`, collecting its standard output, within
// `limit`. Its standard error stays the test program's, so its complaints show in the log.
LauncherRun RunLauncher(const char* command, const std::filesystem::path& state_dir,
                        Clock::duration limit) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  const std::string dir = state_dir.string();
  char* argv[] = {const_cast<char*>(kLauncher), const_cast<char*>(command),
                  const_cast<char*>(dir.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, kLauncher, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    throw std::system_error(spawned, std::generic_category(), kLauncher);
  }

  const auto deadline = Clock::now() + limit;
  LauncherRun run;
  pollfd readable{out[0], POLLIN, 0};
  while (poll(&readable, 1, MillisecondsUntil(deadline)) > 0) {
    char chunk[512];
    const ssize_t got = read(out[0], chunk, sizeof chunk);
    if (got <= 0) break;
    run.output.append(chunk, static_cast<size_t>(got));
  }
  close(out[0]);
  run.exit_code = Reap(pid, deadline);
  return run;
}

}  // namespace

AspNetPeer* AspNetPeer::Register() {
  auto* peer = new AspNetPeer;
  ::testing::AddGlobalTestEnvironment(peer);  // takes ownership
  return peer;
}

std::string AspNetPeer::ServiceUrl() const { return wsdl_url_.substr(0, wsdl_url_.find('?')); }

std::vector<std::string> AspNetPeer::AccessLog() const {
  std::ifstream log(state_dir_ / "nginx-access.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> AspNetPeer::ClientRequests(std::string_view method,
                                                   size_t atLeast) const {
  std::vector<std::string> lines;
  for (int attempt = 0; attempt < 100; ++attempt) {
    lines.clear();
    for (const std::string& line : AccessLog())
      if (line.find(" " + std::string(method) + " ") != std::string::npos &&
          line.ends_with("\"Desktop SOAP 1.2\""))
        lines.push_back(line);
    if (lines.size() >= atLeast) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return lines;
}

std::string AspNetPeer::ConnectionOf(const std::string& line) {
  return line.substr(0, line.find(' '));
}

void AspNetPeer::SetUp() {
  std::string dir_template =
      (std::filesystem::temp_directory_path() / "authenticate-peer-XXXXXX").string();
  if (mkdtemp(dir_template.data()) == nullptr) FAIL() << "cannot make a state directory";
  state_dir_ = dir_template;

  LauncherRun run = RunLauncher("start", state_dir_, kStartLimit);
  if (!run.output.empty() && run.output.back() == '\n') run.output.pop_back();
  if (run.exit_code != 0 || run.output.find("http://127.0.0.1:") != 0) {
    Stop();
    ADD_FAILURE() << "the ASP.NET peer did not start (" << kLauncher << " start): " << run.output;
    // A failed environment only skips the tests, which CTest does not count as a failure.
    std::fflush(stdout);
    std::_Exit(EXIT_FAILURE);
  }
  wsdl_url_ = run.output;
}

void AspNetPeer::TearDown() { Stop(); }

void AspNetPeer::Stop() {
  if (state_dir_.empty()) return;
  const LauncherRun run = RunLauncher("stop", state_dir_, kStopLimit);
  EXPECT_EQ(run.exit_code, 0) << kLauncher << " stop did not finish";
  std::error_code ignored;
  std::filesystem::remove_all(state_dir_, ignored);
  state_dir_.clear();
  wsdl_url_.clear();
}
