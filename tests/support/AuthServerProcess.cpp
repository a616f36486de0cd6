/*
 * Turns a test's login data into the command line of a Python server and builds the address from
 * the port that the process object reports.
 */
#include "AuthServerProcess.h"

#include <vector>

namespace {

// The values are passed by position, so their order here must match what the script reads.
std::vector<std::string> Arguments(const std::string& scheme, const std::string& userName,
                                   const std::string& password, const std::string& realm,
                                   bool asService) {
  std::vector<std::string> arguments{"python3", AUTHTEST_SUPPORT_DIR "/auth_server.py",
                                     scheme,    userName,
                                     password,  realm,
                                     "60"};
  // Added last, so that the arguments before it keep their places with or without it.
  if (asService) arguments.push_back("service");
  return arguments;
}

}  // namespace

AuthServerProcess::AuthServerProcess(const std::string& scheme, const std::string& userName,
                                     const std::string& password, const std::string& realm,
                                     bool asService)
    : process_(Arguments(scheme, userName, password, realm, asService), "the login server") {}

std::string AuthServerProcess::Url() const {
  return "http://127.0.0.1:" + std::to_string(process_.Port()) + "/";
}
