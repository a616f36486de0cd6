/*
 * Runs programs as child processes, either to their end with the exit status checked, or as a
 * server that lives as long as its object. A server's standard output is a pipe from which the
 * constructor reads one number, the port, so construction blocks until the server has printed it
 * or closed its output.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

extern char** environ;

bool ServersRun() { return true; }

void RunToEnd(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  // The pointers lead into the strings of `arguments`, which must stay unchanged until the spawn.
  // The null added below ends the list.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // The tests run left to right, so waitpid is reached only with a real child. A child killed by a
  // signal counts as failed, like one that exits with 1.
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    throw std::runtime_error("failed to run " + arguments[0]);
}

std::string NewServerFolder(const std::string& tag) {
  std::string pattern = "/tmp/authtest-" + tag + "-XXXXXX";
  // mkdtemp replaces the X's in place, so `pattern` then holds the real name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

ServerProcess::ServerProcess(std::vector<std::string> arguments, const std::string& what) {
  int output[2];
  if (pipe(output) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held its write end open, a child that exited without printing would never
  // give fscanf an end of file.
  close(output[1]);
  FILE* lines = fdopen(output[0], "r");
  unsigned int port = 0;
  const bool read = spawned == 0 && lines && std::fscanf(lines, "%u", &port) == 1;
  if (lines) std::fclose(lines);
  if (!read) {
    // No destructor runs for an object whose constructor throws, so the child is ended and reaped
    // here.
    if (spawned == 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    throw std::runtime_error(what + " did not start");
  }
  port_ = static_cast<unsigned short>(port);
}

ServerProcess::~ServerProcess() {
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}
