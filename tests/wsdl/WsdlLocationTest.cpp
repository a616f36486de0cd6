// Where imports are looked for: resolved against the document that holds them.

#include <gtest/gtest.h>

#include <string>

#include "ErrorOf.h"
#include "Errors.h"
#include "wsdl/WsdlLocation.h"

namespace {

// A relative path replaces the last segment of the base's path and drops its query, so
// "types.wsdl" against "/svc/Authenticate.asmx?wsdl" gives "/svc/types.wsdl", while a bare query
// such as "?wsdl=wsdl1" keeps the path. A location starting with "//" borrows just the scheme, and
// the blanks around it are trimmed. An absolute URL comes back as written, the capitals of its
// scheme included.
TEST(ImportLocation, ResolvesAgainstTheImportingDocument) {
  struct Case {
    const char* base;
    const char* written;
    const char* resolved;
  };
  for (const Case& c : {
           Case{"http://127.0.0.1:8080/svc/Authenticate.asmx?wsdl", "types.wsdl",
                "http://127.0.0.1:8080/svc/types.wsdl"},
           Case{"http://127.0.0.1:8080/svc/Authenticate.asmx?wsdl", "?wsdl=wsdl1",
                "http://127.0.0.1:8080/svc/Authenticate.asmx?wsdl=wsdl1"},
           Case{"http://127.0.0.1:8080/svc/a.wsdl", "../b.wsdl", "http://127.0.0.1:8080/b.wsdl"},
           Case{"http://127.0.0.1:8080/svc/a.wsdl", "/etc/passwd",
                "http://127.0.0.1:8080/etc/passwd"},
           Case{"https://127.0.0.1/a.wsdl", " //127.0.0.2/b.wsdl ", "https://127.0.0.2/b.wsdl"},
           Case{"http://127.0.0.1/a.wsdl", "HTTPS://127.0.0.2/b.wsdl", "HTTPS://127.0.0.2/b.wsdl"},
           Case{"/srv/wsdl/a.wsdl", "parts/b.wsdl", "/srv/wsdl/parts/b.wsdl"},
           Case{"/srv/wsdl/a.wsdl", "../b.wsdl", "/srv/b.wsdl"},
           Case{"/srv/wsdl/a.wsdl", "/opt/b.wsdl", "/opt/b.wsdl"},
           Case{"/srv/wsdl/a.wsdl", "http://127.0.0.1/b.wsdl", "http://127.0.0.1/b.wsdl"},
       })
    EXPECT_EQ(wsdl::ResolveImportLocation(c.base, c.written), c.resolved) << c.written;
}

TEST(ImportLocation, DocumentFetchedOverHttpReachesNoLocalFile) {
  // Neither scheme is http or https, so both are refused with an exception, whose message quotes
  // the location as written.
  for (const char* written : {"file:///etc/passwd", "ftp://127.0.0.1/b.wsdl"}) {
    SCOPED_TRACE(written);
    const auto error = ErrorOf<Exception>(
        [&] { wsdl::ResolveImportLocation("http://127.0.0.1/a.wsdl", written); });
    // Ends the test here when nothing was thrown, before the next line dereferences an empty
    // result.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message(),
              "A document fetched over HTTP may import only http or https documents, not '" +
                  std::string(written) + "'");
  }
}

TEST(Location, TrimsAndRecognisesHttp) {
  // The control character 0x01 is trimmed along with the white space.
  EXPECT_EQ(wsdl::TrimLocation(" \t\r\n http://a/ \x01"), "http://a/");
  EXPECT_TRUE(wsdl::IsHttpLocation("HtTp://127.0.0.1/"));
  EXPECT_TRUE(wsdl::IsHttpLocation("HTTPS://127.0.0.1/"));
  // One slash after the scheme is not enough for an HTTP location.
  EXPECT_FALSE(wsdl::IsHttpLocation("http:/127.0.0.1/"));
  EXPECT_FALSE(wsdl::IsHttpLocation("Authenticate.wsdl"));
}

}  // namespace
