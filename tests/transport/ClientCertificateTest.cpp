// HTTPS with a private CA trusted beside the system's store, and servers that require a client
// certificate: real TLS servers on loopback, certificates made by openssl for each program run.

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <string_view>

#include "HttpsUrl.h"
#include "MessageOf.h"
#include "PrivateCA.h"
#include "TlsServerProcess.h"
#include "TransportTest.h"
#include "UnderWine.h"
#include "transport/TlsFiles.h"

namespace {

PrivateCA& CA() {
  static PrivateCA ca;
  return ca;
}

TClientCertificate Unlocked(const std::string& name, const std::string& passphrase) {
  TClientCertificate certificate = ReadClientCertificate(CA().File(name));
  certificate.Passphrase = passphrase;
  return certificate;
}

}  // namespace

// The "system store" here is the public server's own certificate: a name it vouches for must
// still verify when the private CA is added beside it.
TEST_F(TransportTest, APrivateCAIsTrustedBesideTheStore) {
  TlsServerProcess publicServer;
  const auto privateServer = CA().Serve(false);
  transport.Tls.CABundle = TrustedBundle(publicServer.CertificateFile(), {});
  const std::string refusal = MessageOf([&] { Post(HttpsUrl(*privateServer), "<e/>"); });
#ifdef _WIN32  // Schannel words the refusal its own way
  EXPECT_NE(refusal, "no error");
#else
  EXPECT_TRUE(refusal.starts_with("SSL certificate problem: unable to get local issuer certificate"))
      << refusal;
#endif
  transport.Tls.CABundle = TrustedBundle(publicServer.CertificateFile(), CA().CAFile());
  EXPECT_EQ(Post(HttpsUrl(*privateServer), "<e/>"), "<tls/>");
  EXPECT_EQ(Post(publicServer.Url(), "<e/>"), "<tls/>");
  transport.SetURL(HttpsUrl(*privateServer));
  std::string document;
  transport.FetchDocument(document);
  EXPECT_EQ(document, "<tls/>");
}

TEST_F(TransportTest, AServerThatRequiresAClientCertificateGetsEveryForm) {
  const auto server = CA().Serve(true);
  transport.Tls.CABundle = TrustedBundle(CA().CAFile(), {});
  EXPECT_NE(MessageOf([&] { Post(HttpsUrl(*server), "<e/>"); }), "no error");
  struct Case {
    const char* file;
    std::string passphrase;
  };
  const Case cases[] = {
      {.file = "client.pem", .passphrase = ""},
      {.file = "client-locked.pem", .passphrase = PrivateCA::Passphrase},
      {.file = "client.p12", .passphrase = PrivateCA::Passphrase},
      {.file = "client-ascii.p12", .passphrase = PrivateCA::AsciiPassphrase},
      {.file = "client-open.p12", .passphrase = ""},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
#ifdef _WIN32
    if (std::string_view(c.file).ends_with(".pem")) {
      std::cout << "not run on Windows: " << c.file
                << ": Schannel takes a client certificate as PKCS#12 only\n";
      continue;
    }
    if (UnderWine() && std::string_view(c.file) == "client.p12") {
      std::cout << "not run under Wine: " << c.file
                << ": Wine's crypt32 opens no PKCS#12 file whose passphrase is outside ASCII\n";
      continue;
    }
#endif
    transport.Tls.ClientCertificate = Unlocked(c.file, c.passphrase);
    transport.SetURL({});  // a new session takes the settings
    EXPECT_EQ(Post(HttpsUrl(*server), "<e/>"), "<tls/>");
    ++run;
  }
  if (run == 0) GTEST_SKIP() << "no form of the certificate could be tried";
}

TEST(TlsFiles, APassphraseOpensOnlyTheCertificateItLocks) {
  struct Case {
    const char* file;
    TClientCertificate::Format kind;
    bool locked;
  };
  using enum TClientCertificate::Format;
  const Case cases[] = {
      {.file = "client.pem", .kind = PEM, .locked = false},
      {.file = "client-locked.pem", .kind = PEM, .locked = true},
      {.file = "client.p12", .kind = PKCS12, .locked = true},
      {.file = "client-open.p12", .kind = PKCS12, .locked = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const TClientCertificate certificate = ReadClientCertificate(CA().File(c.file));
    EXPECT_EQ(certificate.Kind, c.kind);
    EXPECT_EQ(OpensWith(certificate, ""), !c.locked);
    if (!c.locked) continue;
    EXPECT_TRUE(OpensWith(certificate, PrivateCA::Passphrase));
    EXPECT_FALSE(OpensWith(certificate, "wrong"));
  }
}

TEST(TlsFiles, AFileThatCannotServeSaysWhichAndWhy) {
  const std::string missing = CA().File("missing.pem");
  struct Case {
    std::string message;
    std::string expected;
  };
  const Case cases[] = {
      {.message = MessageOf([&] { TrustedBundle(CA().CAFile(), missing); }),
       .expected = "The CA file \"" + missing + "\" cannot be read: No such file or directory"},
      {.message = MessageOf([&] { TrustedBundle(CA().CAFile(), CA().File("client.key")); }),
       .expected = "The CA file \"" + CA().File("client.key") + "\" holds no PEM certificate"},
      {.message = MessageOf([&] { ReadClientCertificate(missing); }),
       .expected =
           "The client certificate \"" + missing + "\" cannot be read: No such file or directory"},
      {.message = MessageOf([&] { ReadClientCertificate(CA().File("client.crt")); }),
       .expected = "The client certificate \"" + CA().File("client.crt") +
                   "\" is neither PKCS#12 nor PEM with a certificate and its private key"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.message, c.expected);
}

TEST(TlsFiles, TheBundleIsTheStoreWithTheExtraCertificatesAfterIt) {
  const std::string store = TrustedBundle(CA().File("server.pem"), {});
  EXPECT_TRUE(store.starts_with("-----BEGIN CERTIFICATE-----")) << store;
  const std::string bundle = TrustedBundle(CA().File("server.pem"), CA().CAFile());
  EXPECT_TRUE(bundle.starts_with(store));
  EXPECT_EQ(bundle.size(), store.size() + TrustedBundle(CA().CAFile(), {}).size());
  // A store that cannot be read adds nothing: the extra certificates are trusted alone.
  EXPECT_EQ(TrustedBundle(CA().File("missing.pem"), CA().CAFile()),
            TrustedBundle(CA().CAFile(), {}));
}
