#pragma once
// A private CA for the tests of trust and client certificates, made in a folder of its own when
// the object is created and removed with it: the CA, a server certificate it signed for
// TlsServerHost (HttpsUrl.h), and a client certificate it signed, in the forms a user may hold it.

#include <memory>
#include <string>

#include "ServerProcess.h"

class PrivateCA {
 public:
  // The passphrase of the locked forms of the client certificate.
  static constexpr const char* Passphrase = "open 证书";
  // The passphrase of "client-ascii.p12", in ASCII.
  static constexpr const char* AsciiPassphrase = "open sesame";

  PrivateCA();
  ~PrivateCA();
  PrivateCA(const PrivateCA&) = delete;
  PrivateCA& operator=(const PrivateCA&) = delete;

  // The CA's certificate in PEM.
  std::string CAFile() const { return File("ca.pem"); }
  // A file of the folder: "client.pem" (certificate and key), "client-locked.pem" (its key
  // locked with Passphrase), "client.p12" (PKCS#12 locked with Passphrase), "client-ascii.p12"
  // (locked with AsciiPassphrase), "client-open.p12" (PKCS#12 without a passphrase),
  // "client.crt" (the certificate without its key).
  std::string File(const std::string& name) const { return directory_ + "/" + name; }

  // A TLS server on loopback with the CA's server certificate that answers every request with
  // `answer` (whole HTTP answers), by default a 200 text/xml "<tls/>"; with `requireClient` it
  // completes a handshake only with a client that shows a certificate the CA signed. Ends when
  // the process object is destroyed.
  std::unique_ptr<ServerProcess> Serve(bool requireClient, const std::string& answer = TlsAnswer);

  static constexpr const char* TlsAnswer =
      "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 6\r\n\r\n<tls/>";

 private:
  std::string directory_;
  int answers_ = 0;  // answer files written so far
};
