#pragma once
// A TLS server process for tests (tests/support/tls_server.py) that answers every request with one
// fixed answer and serves its connections with certificates chosen per connection. The
// certificates are made by `openssl req` when the server is created: a test CA, certificates
// for 127.0.0.1 signed by it or by themselves, and one for another host signed by it. The
// process is ended by its id when the object is destroyed, or ends by itself after 60 s.

#include <memory>
#include <string>
#include <vector>

#include "ServerProcess.h"

enum class ServerCertificate { Trusted, SelfSigned, OtherHost };

class TlsFaultServer {
 public:
  // The n-th connection gets certificates[n]; the last one serves all later connections.
  TlsFaultServer(const std::vector<ServerCertificate>& certificates, const std::string& answer);
  ~TlsFaultServer();
  TlsFaultServer(const TlsFaultServer&) = delete;
  TlsFaultServer& operator=(const TlsFaultServer&) = delete;

  // "https://127.0.0.1:<port>/".
  std::string Url() const;
  // The test CA in PEM, for the client to trust.
  std::string CAFile() const { return directory_ + "/ca.pem"; }

 private:
  std::string directory_;
  std::unique_ptr<ServerProcess> process_;
};
