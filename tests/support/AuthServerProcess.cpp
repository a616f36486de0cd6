#include "AuthServerProcess.h"

AuthServerProcess::AuthServerProcess(const std::string& scheme, const std::string& userName,
                                     const std::string& password, const std::string& realm)
    : process_({"python3", AUTHTEST_SUPPORT_DIR "/auth_server.py", scheme, userName, password,
                realm, "60"},
               "the login server") {}

std::string AuthServerProcess::Url() const {
  return "http://127.0.0.1:" + std::to_string(process_.Port()) + "/";
}
