/*
 * Makes a self-signed certificate and an answer file in a new folder, then runs the Python TLS
 * server on them. RunToEnd returns only when openssl has finished, so the server finds its
 * certificate and key in place.
 */
#include "TlsServerProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "HttpsUrl.h"

TlsServerProcess::TlsServerProcess() {
  directory_ = NewServerFolder("tls");
  certificate_ = directory_ + "/certificate.pem";
  const std::string key = directory_ + "/key.pem";
  RunToEnd({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
            "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout", key,
            "-out", certificate_});

  const std::string answer = directory_ + "/answer";
  std::ofstream(answer, std::ios::binary)
      << "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n"
         "Content-Length: 6\r\n\r\n<tls/>";
  process_ = std::make_unique<ServerProcess>(
      std::vector<std::string>{"python3", AUTHTEST_SUPPORT_DIR "/tls_server.py", "60", answer,
                               certificate_, key},
      "the TLS server");
}

TlsServerProcess::~TlsServerProcess() {
  // Members are destroyed after this body, so without the reset the folder would be removed while
  // the server still ran.
  process_.reset();
  std::filesystem::remove_all(directory_);
}

std::string TlsServerProcess::Url() const { return HttpsUrl(*process_); }
