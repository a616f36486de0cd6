#include "TlsFaultServer.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// An EC key and certificate named `name` in `directory`, signed by the CA there unless
// `selfSigned`.
void MakeCertificate(const std::string& directory, const std::string& name, const std::string& host,
                     bool selfSigned) {
  std::vector<std::string> arguments{"openssl",
                                     "req",
                                     "-x509",
                                     "-newkey",
                                     "ec",
                                     "-pkeyopt",
                                     "ec_paramgen_curve:prime256v1",
                                     "-nodes",
                                     "-days",
                                     "1",
                                     "-subj",
                                     "/CN=" + host,
                                     "-keyout",
                                     directory + "/" + name + ".key",
                                     "-out",
                                     directory + "/" + name + ".pem"};
  if (host != "test CA") {
    const bool ip = host.find_first_not_of("0123456789.") == std::string::npos;
    arguments.insert(arguments.end(),
                     {"-addext", std::string("subjectAltName=") + (ip ? "IP:" : "DNS:") + host});
  }
  if (!selfSigned)
    arguments.insert(arguments.end(),
                     {"-CA", directory + "/ca.pem", "-CAkey", directory + "/ca.key"});
  RunToEnd(std::move(arguments));
}

}  // namespace

TlsFaultServer::TlsFaultServer(const std::vector<ServerCertificate>& certificates,
                               const std::string& answer) {
  char pattern[] = "/tmp/authtest-tls-fault-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  directory_ = pattern;
  MakeCertificate(directory_, "ca", "test CA", true);
  MakeCertificate(directory_, "trusted", "127.0.0.1", false);
  MakeCertificate(directory_, "self-signed", "127.0.0.1", true);
  MakeCertificate(directory_, "other-host", "other.example", false);
  std::ofstream(directory_ + "/answer", std::ios::binary) << answer;

  std::vector<std::string> arguments{"python3", AUTH_SOURCE_DIR "/tests/support/tls_server.py",
                                     "60", directory_ + "/answer"};
  for (ServerCertificate certificate : certificates) {
    const char* name = certificate == ServerCertificate::Trusted      ? "trusted"
                       : certificate == ServerCertificate::SelfSigned ? "self-signed"
                                                                      : "other-host";
    arguments.push_back(directory_ + "/" + name + ".pem");
    arguments.push_back(directory_ + "/" + name + ".key");
  }
  process_ = std::make_unique<ServerProcess>(std::move(arguments), "the TLS server");
}

TlsFaultServer::~TlsFaultServer() {
  process_.reset();
  std::filesystem::remove_all(directory_);
}

std::string TlsFaultServer::Url() const {
  return "https://127.0.0.1:" + std::to_string(process_->Port()) + "/";
}
