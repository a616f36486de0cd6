#pragma once
// An HTTP server for tests that demands a login, run as a Python process: every request without
// the right credentials gets 401 and a challenge of the given scheme ("Basic" or "Digest") and
// realm, every other 200 of type text/xml with the body "<ok/>". The process is ended by its id
// when the object is destroyed, or ends by itself after its lifetime.

#include <string>

#include "ServerProcess.h"

class AuthServerProcess {
 public:
  // With `asService`, the right credentials get the ASP.NET service's recorded answers instead
  // of "<ok/>": its WSDL document (addresses moved to this server) for a GET, the sample
  // person's answer for a POST.
  AuthServerProcess(const std::string& scheme, const std::string& userName,
                    const std::string& password, const std::string& realm, bool asService = false);

  // "http://127.0.0.1:<port>/".
  std::string Url() const;

 private:
  ServerProcess process_;
};
