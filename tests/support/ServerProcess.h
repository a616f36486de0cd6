#pragma once
// A test server run as a process of its own, which prints the port it listens on as the first
// line of its output. The process is ended by its id when the object is destroyed.

#include <sys/types.h>

#include <string>
#include <vector>

// Runs `arguments` (found on PATH) to its end with its output discarded; throws unless it
// succeeded.
void RunToEnd(std::vector<std::string> arguments);

class ServerProcess {
 public:
  // Runs `arguments` (found on PATH) and waits for the port; `what` names the server in errors.
  ServerProcess(std::vector<std::string> arguments, const std::string& what);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  unsigned short Port() const { return port_; }

 private:
  pid_t pid_ = -1;
  unsigned short port_ = 0;
};
