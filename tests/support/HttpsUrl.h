#pragma once
// The address a test's TLS client gives for a loopback TLS server, a name the server's
// certificate must carry.

#include <string>

#include "ServerProcess.h"

// "127.0.0.1"; "localhost" on Windows, whose Schannel matches a certificate's DNS names only,
// never an address.
#ifdef _WIN32
inline constexpr const char* TlsServerHost = "localhost";
#else
inline constexpr const char* TlsServerHost = "127.0.0.1";
#endif

// "https://<TlsServerHost>:<port>/" of a server.
inline std::string HttpsUrl(const ServerProcess& server) {
  return "https://" + std::string(TlsServerHost) + ":" + std::to_string(server.Port()) + "/";
}
