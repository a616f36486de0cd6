// HTTPS with a private CA trusted beside the system's store, and servers that require a client
// certificate: real TLS servers on loopback, certificates made by openssl for each program run.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "HttpsUrl.h"
#include "MessageOf.h"
#include "PrivateCA.h"
#include "ServerProcess.h"
#include "TlsServerProcess.h"
#include "TransportTest.h"
#include "UnderWine.h"
#include "transport/TlsFiles.h"

namespace {

// Checks which servers the transport trusts, which client certificates it can present, and how the
// readers of TLS files judge what they are given. One private CA supplies the files and the
// private servers; it is made at the first call and kept until the program ends, and the tests ask
// SKIP_WITHOUT_SERVERS first, so a skipped test does not create it. The transport tests put the
// result of TrustedBundle or ReadClientCertificate into the transport's Tls settings and then
// connect. The TlsFiles tests call the readers directly and compare their messages, with other
// expectations for PEM where only PKCS#12 is taken.
PrivateCA& CA() {
  static PrivateCA ca;
  return ca;
}

// Binary mode keeps the bytes as they are on Windows too. A file that cannot be opened gives an
// empty string and no error.
std::string ContentsOf(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file of the CA's folder holding `bytes`; its name.
std::string WrittenFile(const std::string& name, const std::string& bytes) {
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // its name is returned.
  std::ofstream(CA().File(name), std::ios::binary) << bytes;
  return CA().File(name);
}

// What a PEM client certificate is told where the TLS library takes PKCS#12 only.
std::string PemRefusal(const std::string& file) {
  // Compared with whole messages below, so it has to match the reader's wording to the letter.
  return "The client certificate \"" + file + "\" is not PKCS#12 (.p12, .pfx), the only client "
         "certificate that Schannel, the system's TLS library, takes";
}

// Only stores the passphrase without trying it; a wrong one shows up later, at the connection.
TClientCertificate Unlocked(const std::string& name, const std::string& passphrase) {
  TClientCertificate certificate = ReadClientCertificate(CA().File(name));
  certificate.Passphrase = passphrase;
  return certificate;
}

}  // namespace

// The "system store" here is the public server's own certificate: a name it vouches for must
// still verify when the private CA is added beside it.
TEST_F(TransportTest, APrivateCAIsTrustedBesideTheStore) {
  SKIP_WITHOUT_SERVERS();
  TlsServerProcess publicServer;
  const auto privateServer = CA().Serve(false);
  // First the store alone, without the private CA: the refusal shows that the success further down
  // comes from the added CA.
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
  // The fetch path has to honour the same bundle as the POST.
  transport.SetURL(HttpsUrl(*privateServer));
  std::string document;
  transport.FetchDocument(document);
  EXPECT_EQ(document, "<tls/>");
}

TEST_F(TransportTest, AServerThatRequiresAClientCertificateGetsEveryForm) {
  SKIP_WITHOUT_SERVERS();
  const auto server = CA().Serve(true);
  transport.Tls.CABundle = TrustedBundle(CA().CAFile(), {});
  // The server has to turn away a client without a certificate, otherwise the successes in the
  // loop would prove nothing.
  EXPECT_NE(MessageOf([&] { Post(HttpsUrl(*server), "<e/>"); }), "no error");
  struct Case {
    const char* file;
    std::string passphrase;
  };
  // PEM and PKCS#12, locked and unlocked. client-ascii.p12 keeps a locked PKCS#12 file in the run
  // under Wine, where client.p12 is left out for its passphrase.
  const Case cases[] = {
      {.file = "client.pem", .passphrase = ""},
      {.file = "client-locked.pem", .passphrase = PrivateCA::Passphrase},
      {.file = "client.p12", .passphrase = PrivateCA::Passphrase},
      {.file = "client-ascii.p12", .passphrase = PrivateCA::AsciiPassphrase},
      {.file = "client-open.p12", .passphrase = ""},
  };
  // Counts the forms that got as far as a checked answer. If the platform rules leave none, the
  // test reports itself skipped at the end instead of passing without having checked a form.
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
    std::string answer;
    // The message is caught before it is judged, because under Wine one particular failure leads
    // to a skip and not to a failed test.
    const std::string message = MessageOf([&] { answer = Post(HttpsUrl(*server), "<e/>"); });
#ifdef _WIN32
    // Wine's Schannel signs through GnuTLS, which fails now and then with a freshly made key
    // ("Public key signing has failed"), about one run in fifteen; Windows' own does not.
    if (UnderWine() && message.find("SEC_E_INTERNAL_ERROR") != std::string::npos) {
      std::cout << "not run under Wine: " << c.file
                << ": Wine's Schannel could not sign with this run's key (SEC_E_INTERNAL_ERROR)\n";
      continue;
    }
#endif
    EXPECT_EQ(message, "no error");
    EXPECT_EQ(answer, "<tls/>");
    ++run;
  }
  if (run == 0) GTEST_SKIP() << "no form of the certificate could be tried";
}

TEST(TlsFiles, APassphraseOpensOnlyTheCertificateItLocks) {
  SKIP_WITHOUT_SERVERS();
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
#ifdef _WIN32
  // The build's platform decides this: Windows uses Schannel, which takes PKCS#12 only, and the
  // PEM rows below follow from it.
  EXPECT_TRUE(TakesPkcs12Only());
#else
  EXPECT_FALSE(TakesPkcs12Only());
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (c.kind == PEM && TakesPkcs12Only()) {  // refused before it could fail every connection
      EXPECT_EQ(MessageOf([&] { ReadClientCertificate(CA().File(c.file)); }),
                PemRefusal(CA().File(c.file)));
      continue;
    }
    const TClientCertificate certificate = ReadClientCertificate(CA().File(c.file));
    EXPECT_EQ(certificate.Kind, c.kind);
    // The empty passphrase tells the two sorts apart: it opens an unlocked file and fails on a
    // locked one.
    EXPECT_EQ(OpensWith(certificate, ""), !c.locked);
    // An unlocked file has no passphrase to get wrong, so the two checks below apply to locked
    // files only.
    if (!c.locked) continue;
    EXPECT_TRUE(OpensWith(certificate, PrivateCA::Passphrase));
    EXPECT_FALSE(OpensWith(certificate, "wrong"));
  }
}

// A file the TLS library would refuse at the first connection is refused when it is read, with
// the file's name: libcurl's own messages name none ("error importing CA certificate blob").
TEST(TlsFiles, AFileThatCannotServeSaysWhichAndWhy) {
  SKIP_WITHOUT_SERVERS();
  const std::string missing = CA().File("missing.pem");
  // One byte over the limit, and nothing but line ends, so the size has to be the reason given and
  // not the content.
  const std::string large = WrittenFile("large.pem", std::string(MaxTlsFileSize.bytes + 1, '\n'));
  const std::string ca = ContentsOf(CA().CAFile());
  const std::string at = " holds a damaged PEM block at line " +
                         std::to_string(std::count(ca.begin(), ca.end(), '\n') + 2);
  // Puts the bad block after good certificates, so a reader that stopped at the first good one
  // would miss it.
  const auto caAfterBlock = [&](const std::string& name, const std::string& block) {
    return WrittenFile(name, ca + "\n" + block);
  };
  // The exclamation marks are outside the base64 alphabet, so decoding itself has to fail.
  const std::string badBase64 = caAfterBlock(
      "bad-base64.pem", "-----BEGIN CERTIFICATE-----\nMIIB!!\n-----END CERTIFICATE-----\n");
  // The block is cut off before its END line.
  const std::string noEnd = caAfterBlock("no-end.pem", "-----BEGIN CERTIFICATE-----\nMIIB\n");
  // Good base64 between proper marks, but the bytes are not a certificate: the check has to go
  // beyond the PEM wrapping.
  const std::string notCertificate = caAfterBlock(
      "not-a-certificate.pem", "-----BEGIN CERTIFICATE-----\naGVsbG8=\n-----END CERTIFICATE-----\n");
  // A block of another type counts too. A bad revocation list gets a message of its own, without a
  // line number.
  const std::string badList = caAfterBlock(
      "bad-revocation-list.pem", "-----BEGIN X509 CRL-----\naGVsbG8=\n-----END X509 CRL-----\n");
  // The certificate and the key are taken from different pairs, so only comparing the two can find
  // the mistake.
  const std::string strangeKey = WrittenFile(
      "strange-key.pem", ContentsOf(CA().File("client.crt")) + ContentsOf(CA().File("server.key")));
  struct Case {
    std::string message;
    std::string expected;
    std::string systemReason = {};  // after `expected`, where the system words it so
  };
  // The messages are collected while this array is built, so the files have to be written before
  // it. File("") names the CA's folder itself, which gives the directory case. For the strange
  // key, where only PKCS#12 is taken, ReadClientCertificate already throws and the key is never
  // compared.
  const Case cases[] = {
      {.message = MessageOf([&] { TrustedBundle(CA().CAFile(), missing); }),
       .expected = "The CA file \"" + missing + "\" cannot be read: ",
       .systemReason = "No such file or directory"},
      {.message = MessageOf([&] { TrustedBundle(CA().CAFile(), CA().File("")); }),
       .expected = "The CA file \"" + CA().File("") + "\" cannot be read: Is a directory"},
      {.message = MessageOf([&] { TrustedBundle(CA().CAFile(), large); }),
       .expected = "The CA file \"" + large + "\" is larger than the limit of 4 MiB"},
      {.message = MessageOf([&] { TrustedBundle(CA().CAFile(), CA().File("client.key")); }),
       .expected = "The CA file \"" + CA().File("client.key") + "\" holds no PEM certificate"},
      {.message = MessageOf([&] { TrustedBundle(CA().CAFile(), badBase64); }),
       .expected = "The CA file \"" + badBase64 + "\"" + at},
      {.message = MessageOf([&] { TrustedBundle(CA().CAFile(), noEnd); }),
       .expected = "The CA file \"" + noEnd + "\"" + at},
      {.message = MessageOf([&] { TrustedBundle(CA().CAFile(), notCertificate); }),
       .expected = "The CA file \"" + notCertificate + "\"" + at},
      {.message = MessageOf([&] { TrustedBundle(CA().CAFile(), badList); }),
       .expected = "The CA file \"" + badList + "\" holds a PEM block that cannot be read"},
      {.message = MessageOf([&] { ReadClientCertificate(missing); }),
       .expected = "The client certificate \"" + missing + "\" cannot be read: ",
       .systemReason = "No such file or directory"},
      {.message = MessageOf([&] { ReadClientCertificate(large); }),
       .expected = "The client certificate \"" + large + "\" is larger than the limit of 4 MiB"},
      {.message = MessageOf([&] { ReadClientCertificate(CA().File("client.crt")); }),
       .expected = TakesPkcs12Only()
                       ? PemRefusal(CA().File("client.crt"))
                       : "The client certificate \"" + CA().File("client.crt") +
                             "\" is neither PKCS#12 nor PEM with a certificate and its private "
                             "key"},
      {.message = MessageOf(
           [&] { CheckKeyFitsCertificate(ReadClientCertificate(strangeKey), strangeKey); }),
       .expected = TakesPkcs12Only() ? PemRefusal(strangeKey)
                                     : "The client certificate \"" + strangeKey +
                                           "\" holds a private key that is not its certificate's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // The prefix is checked on both platforms, since the system's reason after it is worded
    // differently on Windows; elsewhere the whole text has to match.
    EXPECT_TRUE(c.message.starts_with(c.expected)) << c.message;
#ifndef _WIN32
    EXPECT_EQ(c.message, c.expected + c.systemReason);
#endif
  }
#ifndef _WIN32
  // A device has no end to read to.
  EXPECT_EQ(MessageOf([] { TrustedBundle(CA().CAFile(), "/dev/zero"); }),
            "The CA file \"/dev/zero\" cannot be read: Not a regular file");
#endif
}

TEST(TlsFiles, EveryFormOfAGoodCertificateFitsItsKey) {
  SKIP_WITHOUT_SERVERS();
  for (const char* file : {"client.pem", "client-locked.pem", "client.p12", "client-open.p12"}) {
    SCOPED_TRACE(file);
    if (std::string_view(file).ends_with(".pem") && TakesPkcs12Only()) continue;
    TClientCertificate certificate = ReadClientCertificate(CA().File(file));
    // The key check gets its passphrase only through the certificate, so a locked file needs it
    // set here first; an unlocked one keeps what the reader gave it.
    if (!OpensWith(certificate, "")) certificate.Passphrase = PrivateCA::Passphrase;
    EXPECT_NO_THROW(CheckKeyFitsCertificate(certificate, CA().File(file)));
  }
}

TEST(TlsFiles, TheBundleIsTheStoreWithTheExtraCertificatesAfterIt) {
  SKIP_WITHOUT_SERVERS();
  const std::string store = TrustedBundle(CA().File("server.pem"), {});
  EXPECT_TRUE(store.starts_with("-----BEGIN CERTIFICATE-----")) << store;
  const std::string bundle = TrustedBundle(CA().File("server.pem"), CA().CAFile());
  EXPECT_TRUE(bundle.starts_with(store));
  // The sizes have to add up exactly, so nothing is dropped, repeated or put between the two
  // parts. The second part is measured through TrustedBundle as well, not by the size of the file.
  EXPECT_EQ(bundle.size(), store.size() + TrustedBundle(CA().CAFile(), {}).size());
  // A store that cannot be read adds nothing: the extra certificates are trusted alone.
  EXPECT_EQ(TrustedBundle(CA().File("missing.pem"), CA().CAFile()),
            TrustedBundle(CA().CAFile(), {}));
}
