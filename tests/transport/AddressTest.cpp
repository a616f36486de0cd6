// How a service address is split into scheme, host, port and the object sent.

#include <gtest/gtest.h>

#include "ErrorOf.h"
#include "Errors.h"
#include "transport/HTTPAddress.h"

TEST(ParseHTTPAddress, SplitsTheAddress) {
  struct Case {
    std::string url;
    std::string scheme, host;
    unsigned short port;
    std::string object, target;
  };
  const std::vector<Case> cases = {
      {"http://localhost/Authenticate.asmx", "http", "localhost", 80, "/Authenticate.asmx",
       "http://localhost/Authenticate.asmx"},
      {"https://auth.example/Authenticate.asmx", "https", "auth.example", 443, "/Authenticate.asmx",
       "https://auth.example/Authenticate.asmx"},
      {"http://localhost:8080/Authenticate.asmx?wsdl", "http", "localhost", 8080,
       "/Authenticate.asmx?wsdl", "http://localhost:8080/Authenticate.asmx?wsdl"},
      {"http://someone:secret@localhost/a#part", "http", "localhost", 80, "/a",
       "http://localhost/a"},
      {"HTTP://LocalHost", "http", "LocalHost", 80, "/", "http://LocalHost/"},
  };
  for (const Case& c : cases) {
    const HTTPAddress address = ParseHTTPAddress(c.url);
    EXPECT_EQ(address.Scheme, c.scheme) << c.url;
    EXPECT_EQ(address.Host, c.host) << c.url;
    EXPECT_EQ(address.Port, c.port) << c.url;
    EXPECT_EQ(address.Object, c.object) << c.url;
    EXPECT_EQ(address.Target, c.target) << c.url;
  }
}

TEST(ParseHTTPAddress, RefusesOtherSchemesAndUnparsableUrls) {
  for (const std::string url : {"ftp://localhost/Authenticate.asmx", "file:///tmp/a.wsdl",
                                "localhost/Authenticate.asmx", "http://", ""}) {
    SCOPED_TRACE(url);
    const auto error = ErrorOf<ESOAPHTTPException>([&] { ParseHTTPAddress(url); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message(),
              "Invalid url '" + url + "' - only supports 'http' and 'https' schemes");
    EXPECT_EQ(error->StatusCode(), 0);
  }
}

// A URL's password is hidden whatever it holds (where libcurl cannot parse the URL, or it is
// folded into a file name, from the first ":" to the last "@"); a "@" in a path, a query or a
// file name is shown as written.
TEST(WithoutPassword, HidesWhatMayBeAPassword) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"http://alice:s3cret@host/a.asmx?wsdl", "http://alice:***@host/a.asmx?wsdl"},
      {"https://alice:p@ss:w@rd@host:8443/", "https://alice:***@host:8443/"},
      {"http://alice:s3/cr?e#t@host/", "http://alice:***@host/"},
      {"http://alice@host/", "http://alice@host/"},
      {"http://al%2Fice:s%40cret@Host/A?to=ops@example.com",
       "http://al%2Fice:***@Host/A?to=ops@example.com"},
      {"http://host/path?mail=a:b@c", "http://host/path?mail=a:b@c"},
      {"http://127.0.0.1:8080/Authenticate.asmx?wsdl&contact=ops@example.com",
       "http://127.0.0.1:8080/Authenticate.asmx?wsdl&contact=ops@example.com"},
      {"http://u:S3/CRET@host/x", "http://u:***@host/x"},
      {"http://host:8080/", "http://host:8080/"},
      {"/home/alice/ftp:/bob:s3cret@host/a.wsdl", "/home/alice/ftp:/bob:***@host/a.wsdl"},
      {"C:\\Users\\john@corp.com\\Authenticate.wsdl",
       "C:\\Users\\john@corp.com\\Authenticate.wsdl"},
      {"/srv/wsdl/v1:beta@2.wsdl", "/srv/wsdl/v1:beta@2.wsdl"},
      {"alice:s3cret@host/x", "alice:s3cret@host/x"},
      {"/home/alice/a.wsdl", "/home/alice/a.wsdl"},
      {"", ""},
  };
  for (const auto& [url, shown] : cases) EXPECT_EQ(WithoutPassword(url), shown) << url;
}

TEST(WithoutPassword, RefusedAddressesNeverShowThePassword) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ftp://alice:s3cret@host/", "ftp://alice:***@host/"},
      {"http://alice:pa#ss@host/x y", "http://alice:***@host/x y"},
      {"http://alice:pa/ss@host:99999/", "http://alice:***@host:99999/"},
  };
  for (const auto& [url, shown] : cases) {
    SCOPED_TRACE(url);
    const auto error = ErrorOf<ESOAPHTTPException>([&] { ParseHTTPAddress(url); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message(),
              "Invalid url '" + shown + "' - only supports 'http' and 'https' schemes");
  }
}
