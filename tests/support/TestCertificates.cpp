/*
 * Puts together an `openssl req` command piece by piece, so that one function makes self-signed
 * CAs as well as signed certificates. A signer's files are read from the same folder, so the
 * signer must be made there first.
 */
#include "TestCertificates.h"

#include <stdlib.h>

#include <stdexcept>
#include <vector>

#include "ServerProcess.h"

void MakeCertificate(const std::string& directory, const std::string& name,
                     const std::string& host, const std::string& signer, bool rsa) {
  std::vector<std::string> arguments{"openssl", "req", "-x509", "-newkey"};
  if (rsa)
    arguments.insert(arguments.end(), {"rsa:2048"});
  else
    arguments.insert(arguments.end(), {"ec", "-pkeyopt", "ec_paramgen_curve:prime256v1"});
  // With no host the name serves as subject: "ca" gives /CN=ca.
  arguments.insert(arguments.end(), {"-nodes", "-days", "1", "-subj",
                                     "/CN=" + (host.empty() ? name : host), "-keyout",
                                     directory + "/" + name + ".key", "-out",
                                     directory + "/" + name + ".pem"});
  if (!host.empty()) {
    const bool ip = host.find_first_not_of("0123456789.") == std::string::npos;
    arguments.insert(arguments.end(),
                     {"-addext", std::string("subjectAltName=") + (ip ? "IP:" : "DNS:") + host});
  }
  // Without these arguments, -x509 signs the certificate with its own new key.
  if (!signer.empty())
    arguments.insert(arguments.end(), {"-CA", directory + "/" + signer + ".pem", "-CAkey",
                                       directory + "/" + signer + ".key"});
  RunToEnd(std::move(arguments));
}

std::string MakeCADirectory(const std::string& prefix) {
  const std::string folder = NewServerFolder(prefix);
  MakeCertificate(folder, "ca", "", "");
  return folder;
}
