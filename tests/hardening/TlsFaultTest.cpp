// Whole calls to an HTTPS service whose certificate fails verification: the call ends in the
// transport error with libcurl's reason, and once the server shows a good certificate the next
// call works on a new connection.

#include <gtest/gtest.h>

#include "ProxyCall.h"
#include "TlsFaultServer.h"
#include "transport/TlsFiles.h"

namespace {

class TlsFault : public ProxyCall {};

TEST_F(TlsFault, RefusedCertificateThenAGoodOne) {
  struct Case {
    ServerCertificate first;
    const char* reason;
  };
  const Case cases[] = {
      {ServerCertificate::SelfSigned, "SSL certificate problem: self-signed certificate"},
      {ServerCertificate::OtherHost,
       // libcurl 8 says "target ipv4 address" where 7 said "target host name"
       "SSL: no alternative certificate subject name matches target "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    TlsFaultServer server({c.first, ServerCertificate::Trusted}, XmlAnswer(PersonAnswer()));
    THTTPRIO& rio = Proxy(PublishedWsdl(server.Url()));
    rio.SetTls({.CABundle = TrustedBundle(server.CAFile(), {}), .ClientCertificate = {}});
    const std::string message = Failure();
    EXPECT_TRUE(message.starts_with(c.reason)) << message;
    EXPECT_TRUE(message.ends_with(" - URL:" + server.Url() +
                                  "Authenticate.asmx - SOAPAction:" + SoapAction))
        << message;
    const auto result = Call();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->UserName, u"Zhang");
  }
}

}  // namespace
