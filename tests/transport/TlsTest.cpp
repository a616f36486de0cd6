// HTTPS: the server's certificate is verified, against the system's CA store unless a test
// names the CA to trust.

#include <gtest/gtest.h>

#include "ErrorOf.h"
#include "Errors.h"
#include "ServerProcess.h"
#include "TlsServerProcess.h"
#include "TransportTest.h"
#include "UnderWine.h"
#include "transport/TlsFiles.h"

TEST_F(TransportTest, SelfSignedCertificateIsRefusedWithTheReason) {
  SKIP_WITHOUT_SERVERS();
  SKIP_UNDER_WINE("Wine's Schannel accepts any certificate when no CA file is named");
  TlsServerProcess server;
  const auto error = ErrorOf<ESOAPHTTPException>([&] { Post(server.Url(), "<e/>"); });
  ASSERT_TRUE(error);
#ifndef _WIN32  // Schannel words the refusal its own way
  EXPECT_TRUE(error->Message().starts_with("SSL certificate problem: self-signed certificate"))
      << error->Message();
#endif
  EXPECT_TRUE(error->Message().ends_with(" - URL:" + server.Url() + " - SOAPAction:" + TestAction));
}

TEST_F(TransportTest, CertificateIsAcceptedWhenItsCAIsTrusted) {
  SKIP_WITHOUT_SERVERS();
  TlsServerProcess server;
  transport.Tls.CABundle = TrustedBundle(server.CertificateFile(), {});
  EXPECT_EQ(Post(server.Url(), "<e/>"), "<tls/>");
  transport.SetURL(server.Url());
  std::string response;
  transport.FetchDocument(response);
  EXPECT_EQ(response, "<tls/>");
}
