// userauth against a loopback HTTPS service signed by a private CA that requires a client
// certificate: the CA given by --ca-file, the certificate by --client-cert, a locked one's
// passphrase asked on the terminal.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

#include "CapturedPeer.h"
#include "HttpsUrl.h"
#include "LoopbackServer.h"
#include "PrivateCA.h"
#include "UserauthProcess.h"

namespace {

// The recorded person's answer on every request, and a WSDL file that sends the calls there.
class TlsService {
 public:
  TlsService()
      : server_(ca_.Serve(true, XmlAnswer(CapturedBody("person")))) {
    std::ofstream(ca_.File("service.wsdl")) << CapturedWsdlFor(HttpsUrl(*server_));
  }

  const PrivateCA& CA() const { return ca_; }
  // The options of a run that reaches the service, with the client certificate `certificate`.
  std::vector<std::string> Args(const std::string& certificate) const {
    return {"--wsdl-location", ca_.File("service.wsdl"), "--ca-file", ca_.CAFile(),
            "--client-cert",   ca_.File(certificate),    "--format",  "tsv",
            "10001"};
  }

 private:
  PrivateCA ca_;
  std::unique_ptr<ServerProcess> server_;
};

bool Shows(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

long LinesIn(const std::string& file) {
  std::ifstream in(file);
  long lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

// The run waiting at the passphrase prompt of a locked certificate, on a terminal.
std::unique_ptr<UserauthProcess> AtThePassphrasePrompt(const TlsService& service) {
  auto process = std::make_unique<UserauthProcess>(service.Args("client.p12"),
                                                   UserauthProcess::Streams::Terminal);
  EXPECT_TRUE(process->WaitFor([](const std::string&, const std::string& err) {
    return Shows(err, "Passphrase: ");
  })) << process->Err();
  return process;
}

}  // namespace

TEST(UserauthTls, ThePrivateCAAndTheClientCertificateReachTheService) {
  const TlsService service;
  for (const char* certificate : {"client.pem", "client-open.p12"}) {
    SCOPED_TRACE(certificate);
    const UserauthEnd end = RunUserauth(service.Args(certificate));
    EXPECT_EQ(end.status, 0) << end.err;
    EXPECT_TRUE(Shows(end.out, "\t张三\t")) << end.out;
  }
}

TEST(UserauthTls, ALockedCertificateAsksForItsPassphraseOnTheTerminalUntilOneOpensIt) {
  const TlsService service;
  UserauthProcess process(service.Args("client.p12"), UserauthProcess::Streams::Terminal);
  const auto asked = [](size_t times) {
    return [times](const std::string&, const std::string& err) {
      size_t count = 0;
      for (size_t at = 0; (at = err.find("Passphrase: ", at)) != std::string::npos; ++at) ++count;
      return count >= times;
    };
  };
  ASSERT_TRUE(process.WaitFor(asked(1))) << process.Err();
  process.Type("wrong\n");
  ASSERT_TRUE(process.WaitFor(asked(2))) << process.Err();
  process.Type(std::string(PrivateCA::Passphrase) + "\n");
  const UserauthEnd end = process.Finish();
  EXPECT_EQ(end.status, 0) << end.err;
  EXPECT_TRUE(Shows(end.out, "\t张三\t")) << end.out;
  // One line end after each prompt: the one the user typed, which the terminal did not show.
  EXPECT_TRUE(Shows(end.err, "Passphrase: \nThat passphrase does not open it.\n")) << end.err;
  EXPECT_TRUE(end.err.ends_with("Passphrase: \n")) << end.err;
  EXPECT_FALSE(Shows(end.err, "wrong") || Shows(end.err, PrivateCA::Passphrase)) << end.err;
}

// A file the first connection could not use is refused before it: every call would fail.
TEST(UserauthTls, AFileThatCannotServeOrAPassphraseWithoutATerminalEndsTheRunAtOnce) {
  const TlsService service;
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::string locked = service.CA().File("client-locked.pem");
  const std::string missing = service.CA().File("missing.pem");
  const std::string damaged = service.CA().File("damaged-ca.pem");
  const std::string strange = service.CA().File("strange-key.pem");
  std::ofstream(damaged) << std::ifstream(service.CA().CAFile()).rdbuf()
                         << "-----BEGIN CERTIFICATE-----\nMIIBroken\n-----END CERTIFICATE-----\n";
  std::ofstream(strange) << std::ifstream(service.CA().File("client.crt")).rdbuf()
                         << std::ifstream(service.CA().File("server.key")).rdbuf();
  for (const Case& c : {
           Case{{"--ca-file", damaged, "x"},
                "userauth: The CA file \"" + damaged + "\" holds a damaged PEM block at line " +
                    std::to_string(LinesIn(service.CA().CAFile()) + 1) + "\n"},
           Case{{"--client-cert", strange, "x"},
                "userauth: The client certificate \"" + strange +
                    "\" holds a private key that is not its certificate's\n"},
           Case{{"--ca-file", missing, "x"},
                "userauth: The CA file \"" + missing +
                    "\" cannot be read: No such file or directory\n"},
           Case{{"--client-cert", locked, "x"},
                "userauth: The client certificate \"" + locked +
                    "\" is locked by a passphrase, and userauth asks for one only when standard "
                    "input and standard error are a terminal\n"},
       }) {
    const UserauthEnd end = RunUserauth(c.args);
    EXPECT_EQ(end.status, 2);
    EXPECT_EQ(end.out, "");
    EXPECT_EQ(end.err, c.err);
  }
}

// Ctrl-C ends the run as at the login prompt; the end of input is the window's Cancel.
TEST(UserauthTls, CtrlCOrTheEndOfInputAtThePassphrasePromptEndsTheRunWithTheTerminalRestored) {
  const TlsService service;
  struct Case {
    const char* name;
    std::function<void(UserauthProcess&)> act;
    int status;
  };
  for (const Case& c : {
           Case{"Ctrl-C", [](UserauthProcess& process) { process.Interrupt(); }, 130},
           Case{"Ctrl-D", [](UserauthProcess& process) { process.Type("\x04"); }, 1},
       }) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<UserauthProcess> process = AtThePassphrasePrompt(service);
    EXPECT_FALSE(process->TerminalEchoes());
    c.act(*process);
    const UserauthEnd end = process->Finish();
    EXPECT_EQ(end.status, c.status);
    EXPECT_TRUE(process->TerminalEchoes());
    EXPECT_EQ(end.out, "");
    EXPECT_TRUE(Shows(end.err, "userauth: no passphrase was given for the client certificate"))
        << end.err;
  }
}
