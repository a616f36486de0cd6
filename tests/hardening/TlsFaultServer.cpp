/*
 * Runs a Python TLS server as a child process that presents chosen certificates and serves one
 * fixed answer. The constructor writes keys, certificates and answer into a directory of its own,
 * then starts the process with their paths; the address is built from the port that process
 * reports.
 */
#include "TlsFaultServer.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "TestCertificates.h"


TlsFaultServer::TlsFaultServer(const std::vector<ServerCertificate>& certificates,
                               const std::string& answer) {
  directory_ = MakeCADirectory("authtest-tls-fault");
  MakeCertificate(directory_, "trusted", "127.0.0.1", "ca");
  MakeCertificate(directory_, "self-signed", "127.0.0.1", "");
  MakeCertificate(directory_, "other-host", "other.example", "ca");
  // The temporary stream closes at the end of this statement, so the answer is complete on disk
  // before the server starts.
  std::ofstream(directory_ + "/answer", std::ios::binary) << answer;

  std::vector<std::string> arguments{"python3", AUTH_SOURCE_DIR "/tests/support/tls_server.py",
                                     "60", directory_ + "/answer"};
  // Certificate and key paths go in pairs, in the caller's order.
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
  // The process goes first, since its files lie in the directory removed next.
  process_.reset();
  std::filesystem::remove_all(directory_);
}

std::string TlsFaultServer::Url() const {
  return "https://127.0.0.1:" + std::to_string(process_->Port()) + "/";
}
