// userauth against a loopback HTTPS service signed by a private CA that requires a client
// certificate: the CA given by --ca-file, the certificate by --client-cert, a locked one's
// passphrase asked on the terminal.

#include <gtest/gtest.h>

#include <fstream>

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

TEST(UserauthTls, AFileThatCannotServeOrAPassphraseWithoutATerminalEndsTheRunAtOnce) {
  const TlsService service;
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::string locked = service.CA().File("client-locked.pem");
  const std::string missing = service.CA().File("missing.pem");
  for (const Case& c : {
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
