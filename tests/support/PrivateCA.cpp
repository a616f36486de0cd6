/*
 * Builds a folder of certificates by running openssl and sh one after another, then starts Python
 * TLS servers from its files. The constructor's steps depend on their order: the CA signs the
 * server and client certificates, and the client's certificate and key are then repackaged as PEM
 * and PKCS#12. Serve can be called repeatedly on one object, since each call writes an answer file
 * of its own.
 */
#include "PrivateCA.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "HttpsUrl.h"
#include "TestCertificates.h"

PrivateCA::PrivateCA() {
  directory_ = MakeCADirectory("private-ca");
  MakeCertificate(directory_, "server", TlsServerHost, "ca");
#ifdef _WIN32
  // Wine's crypt32 imports the RSA keys of PKCS#12 files only.
  MakeCertificate(directory_, "client", "test.client", "ca", true);
#else
  MakeCertificate(directory_, "client", "test.client", "ca");
#endif
  const std::string pass = std::string("pass:") + Passphrase;
  // MakeCertificate leaves the bare certificate in client.pem. The rename frees that name for the
  // next step, which writes certificate and key together there.
  std::filesystem::rename(File("client.pem"), File("client.crt"));
  // The path arrives as $0, so one argument yields all three names, such as <folder>/client.crt.
  RunToEnd({"sh", "-c", "cat \"$0.crt\" \"$0.key\" > \"$0.pem\"", File("client")});
  RunToEnd({"openssl", "pkey", "-in", File("client.key"), "-aes256", "-passout", pass, "-out",
            File("client-locked.key")});
  RunToEnd({"sh", "-c", "cat \"$0.crt\" \"$0-locked.key\" > \"$0-locked.pem\"", File("client")});
  const std::string ascii = std::string("pass:") + AsciiPassphrase;
  for (const auto& [name, password] : {std::pair{"client.p12", pass}, {"client-ascii.p12", ascii},
                                       {"client-open.p12", std::string("pass:")}}) {
    std::vector<std::string> command{"openssl", "pkcs12", "-export", "-in", File("client.crt"),
                                     "-inkey", File("client.key"), "-passout", password,
                                     "-out", File(name)};
#ifdef _WIN32
    // Triple DES with SHA-1, the form every Windows and Wine's crypt32 import (Wine refuses
    // OpenSSL 3's default of AES with an SHA-256 MAC).
    command.insert(command.end(), {"-certpbe", "PBE-SHA1-3DES", "-keypbe", "PBE-SHA1-3DES",
                                   "-macalg", "sha1"});
#endif
    RunToEnd(command);
  }
}

// The servers that Serve returned belong to the caller and are not ended here.
PrivateCA::~PrivateCA() { std::filesystem::remove_all(directory_); }

std::unique_ptr<ServerProcess> PrivateCA::Serve(bool requireClient, const std::string& answer) {
  const std::string answerFile = File("answer" + std::to_string(++answers_));
  // The temporary stream closes at the end of this statement, so the answer is written out before
  // the server starts.
  std::ofstream(answerFile, std::ios::binary) << answer;
  std::vector<std::string> arguments{"python3", AUTHTEST_SUPPORT_DIR "/tls_server.py"};
  if (requireClient) arguments.insert(arguments.end(), {"--client-ca", CAFile()});
  arguments.insert(arguments.end(),
                   {"60", answerFile, File("server.pem"), File("server.key")});
  return std::make_unique<ServerProcess>(std::move(arguments), "the TLS server");
}
