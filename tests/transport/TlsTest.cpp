// HTTPS: the server's certificate is verified, against the system's CA store unless a test
// names the CA to trust.

#include <gtest/gtest.h>

#include "ErrorOf.h"
#include "Errors.h"
#include "TlsServerProcess.h"
#include "TransportTest.h"
#include "transport/TlsFiles.h"

TEST_F(TransportTest, SelfSignedCertificateIsRefusedWithTheReason) {
  TlsServerProcess server;
  const auto error = ErrorOf<ESOAPHTTPException>([&] { Post(server.Url(), "<e/>"); });
  ASSERT_TRUE(error);
  EXPECT_TRUE(error->Message().starts_with("SSL certificate problem: self-signed certificate"))
      << error->Message();
  EXPECT_TRUE(error->Message().ends_with(" - URL:" + server.Url() + " - SOAPAction:" + TestAction));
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
