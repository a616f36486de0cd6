#include "TlsFaultServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace {

// Starts `arguments` with its standard output on `output` (or discarded when -1).
pid_t Spawn(std::vector<std::string> arguments, int output) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output >= 0)
    posix_spawn_file_actions_adddup2(&actions, output, 1);
  else
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("failed to start " + arguments[0]);
  return pid;
}

void RunToEnd(std::vector<std::string> arguments) {
  const std::string name = arguments[0] + " " + arguments[1];
  const pid_t pid = Spawn(std::move(arguments), -1);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(name + " failed");
}

// An EC key and certificate named `name` in `directory`, signed by the CA there unless
// `selfSigned`.
void MakeCertificate(const std::string& directory, const std::string& name,
                     const std::string& host, bool selfSigned) {
  std::vector<std::string> arguments{
      "openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
      "-nodes", "-days", "1", "-subj", "/CN=" + host, "-keyout", directory + "/" + name + ".key",
      "-out", directory + "/" + name + ".pem"};
  if (host != "test CA") {
    const bool ip = host.find_first_not_of("0123456789.") == std::string::npos;
    arguments.insert(arguments.end(), {"-addext", std::string("subjectAltName=") +
                                                      (ip ? "IP:" : "DNS:") + host});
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

  std::vector<std::string> arguments{"python3", AUTH_TEST_DATA_DIR "/tls_fault_server.py", "60",
                                     directory_ + "/answer"};
  for (ServerCertificate certificate : certificates) {
    const char* name = certificate == ServerCertificate::Trusted      ? "trusted"
                       : certificate == ServerCertificate::SelfSigned ? "self-signed"
                                                                      : "other-host";
    arguments.push_back(directory_ + "/" + name + ".pem");
    arguments.push_back(directory_ + "/" + name + ".key");
  }
  int output[2];
  if (pipe(output) != 0) throw std::runtime_error("pipe failed");
  pid_ = Spawn(std::move(arguments), output[1]);
  close(output[1]);
  FILE* lines = fdopen(output[0], "r");
  unsigned int port = 0;
  const bool read = lines && std::fscanf(lines, "%u", &port) == 1;
  if (lines) std::fclose(lines);
  if (!read) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    throw std::runtime_error("the TLS server did not start");
  }
  port_ = static_cast<unsigned short>(port);
}

TlsFaultServer::~TlsFaultServer() {
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  std::filesystem::remove_all(directory_);
}

std::string TlsFaultServer::Url() const {
  return "https://127.0.0.1:" + std::to_string(port_) + "/";
}
