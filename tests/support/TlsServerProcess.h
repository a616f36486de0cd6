#pragma once
// A TLS HTTP server for tests, run as a Python process with a self-signed certificate for
// 127.0.0.1 and localhost made by `openssl req` when the server is created. Every request gets
// a 200 answer of type text/xml with the body "<tls/>". The process is ended by its id when
// the object is destroyed, or ends by itself after its lifetime.

#include <memory>
#include <string>

#include "ServerProcess.h"

class TlsServerProcess {
 public:
  TlsServerProcess();
  ~TlsServerProcess();
  TlsServerProcess(const TlsServerProcess&) = delete;
  TlsServerProcess& operator=(const TlsServerProcess&) = delete;

  // HttpsUrl of the server (HttpsUrl.h).
  std::string Url() const;
  // The certificate in PEM, which is its own CA.
  const std::string& CertificateFile() const { return certificate_; }

 private:
  std::string directory_;
  std::string certificate_;
  std::unique_ptr<ServerProcess> process_;
};
