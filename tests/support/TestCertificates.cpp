#include "TestCertificates.h"

#include <stdlib.h>

#include <stdexcept>
#include <vector>

#include "ServerProcess.h"

void MakeCertificate(const std::string& directory, const std::string& name,
                     const std::string& host, const std::string& signer) {
  std::vector<std::string> arguments{"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                     "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1",
                                     "-subj", "/CN=" + (host.empty() ? name : host), "-keyout",
                                     directory + "/" + name + ".key", "-out",
                                     directory + "/" + name + ".pem"};
  if (!host.empty()) {
    const bool ip = host.find_first_not_of("0123456789.") == std::string::npos;
    arguments.insert(arguments.end(),
                     {"-addext", std::string("subjectAltName=") + (ip ? "IP:" : "DNS:") + host});
  }
  if (!signer.empty())
    arguments.insert(arguments.end(), {"-CA", directory + "/" + signer + ".pem", "-CAkey",
                                       directory + "/" + signer + ".key"});
  RunToEnd(std::move(arguments));
}

std::string MakeCADirectory(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + "-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  MakeCertificate(pattern, "ca", "", "");
  return pattern;
}
