#pragma once
// A test server run as a process of its own, which prints the port it listens on as the first
// line of its output. The process is ended by its id when the object is destroyed. In Windows
// tests under Wine the servers are Linux programs (ServerProcessWine.cpp).

#ifndef _WIN32
#include <sys/types.h>
#endif

#include <string>
#include <vector>

// Whether the test servers run here: everywhere but on Windows itself, where they (Python and
// openssl, started as Linux programs through Wine) have nothing to run them. There the functions
// and servers below start nothing, and a test that needs them is skipped, with its reason, by
// SKIP_WITHOUT_SERVERS() at its start.
bool ServersRun();
#define SKIP_WITHOUT_SERVERS() \
  if (!ServersRun())           \
  GTEST_SKIP() << "not run on Windows: the test servers are Linux programs, started under Wine only"

// Runs `arguments` (found on PATH) to its end with its output discarded; throws unless it
// succeeded.
void RunToEnd(std::vector<std::string> arguments);

// A new, empty folder for a server's files that the server and the test both reach, named by
// its path on the servers' side.
std::string NewServerFolder(const std::string& tag);

class ServerProcess {
 public:
  // Runs `arguments` (found on PATH) and waits for the port; `what` names the server in errors.
  ServerProcess(std::vector<std::string> arguments, const std::string& what);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  unsigned short Port() const { return port_; }

 private:
#ifdef _WIN32
  std::string portFile_;  // the server runs until this file is removed
#else
  pid_t pid_ = -1;
#endif
  unsigned short port_ = 0;
};
