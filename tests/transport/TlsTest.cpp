// HTTPS: the server's certificate is verified, against the system's CA store unless a test
// names the CA to trust.

#include <gtest/gtest.h>

#include "Errors.h"
#include "TlsServerProcess.h"
#include "TransportTest.h"
#include "transport/TlsFiles.h"

TEST_F(TransportTest, SelfSignedCertificateIsRefusedWithTheReason) {
  TlsServerProcess server;
  try {
    Post(server.Url(), "<e/>");
    FAIL() << "no error";
  } catch (const ESOAPHTTPException& e) {
    EXPECT_TRUE(e.Message().starts_with("SSL certificate problem: self-signed certificate"))
        << e.Message();
    EXPECT_TRUE(e.Message().ends_with(" - URL:" + server.Url() + " - SOAPAction:" + TestAction));
  }
}

TEST_F(TransportTest, CertificateIsAcceptedWhenItsCAIsTrusted) {
  TlsServerProcess server;
  transport.Tls.CABundle = TrustedBundle(server.CertificateFile(), {});
  EXPECT_EQ(Post(server.Url(), "<e/>"), "<tls/>");
  transport.SetURL(server.Url());
  std::string response;
  transport.FetchDocument(response);
  EXPECT_EQ(response, "<tls/>");
}
