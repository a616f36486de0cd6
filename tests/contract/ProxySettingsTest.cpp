// The proxy's settings: the order in which they take effect, the fixed address, and the error
// handler that reaches every transport.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "Authenticate.h"
#include "ErrorOf.h"
#include "Errors.h"
#include "LoopbackServer.h"
#include "soap/THTTPRIO.h"

namespace {

// The wrapper element is named R and has no namespace, yet the fixed-address test reads Code 7
// through it: the call does not depend on the wrapper's name.
const std::string Answer = XmlAnswer(
    "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><R><UserAuthResult>"
    "<Code>7</Code></UserAuthResult></R></s:Body></s:Envelope>");

}  // namespace

TEST(ProxySettings, TakeTheWindowsValuesWithTheLocationFirst) {
  THTTPRIO rio;
  // Service and port can hold their values afterwards only if the location was set before them,
  // since setting a location clears both names.
  ConfigureAuthenticateProxy(rio, "http://localhost/Authenticate.asmx?wsdl");
  EXPECT_EQ(rio.WSDLLocation(), "http://localhost/Authenticate.asmx?wsdl");
  EXPECT_EQ(rio.Service(), "Authenticate");
  EXPECT_EQ(rio.Port(), "AuthenticateSoap");
  EXPECT_EQ(rio.URL(), "");
  EXPECT_EQ(rio.HTTPWebNode().Agent, "Desktop SOAP 1.2");
  EXPECT_TRUE(rio.HTTPWebNode().UseUTF8InHeader);
  EXPECT_TRUE(rio.HTTPWebNode().InvokeOptions.Contains(soAutoCheckAccessPointViaUDDI));
  EXPECT_EQ(rio.HTTPWebNode().UserName + rio.HTTPWebNode().Password + rio.HTTPWebNode().Proxy, "");
}

TEST(ProxySettings, NamesSetBeforeALocationAreDroppedAndANewLocationClearsThem) {
  THTTPRIO rio;
  rio.SetService("Authenticate");
  rio.SetPort("AuthenticateSoap");
  rio.SetWSDLLocation("a.wsdl");
  EXPECT_EQ(rio.Service() + rio.Port(), "");
  rio.SetService("Authenticate");
  rio.SetPort("AuthenticateSoap");
  // The same text as before still clears the names: setting a location does so even when its value
  // does not change.
  rio.SetWSDLLocation("a.wsdl");
  EXPECT_EQ(rio.Service() + rio.Port(), "");
}

TEST(ProxySettings, AFixedAddressReplacesTheDocument) {
  RegisterAuthenticateSoap("http://tempuri.org/");
  LoopbackServer server({{Answer}});
  THTTPRIO rio;
  // No document can be loaded from this path, so the call below succeeds only if the fixed address
  // is used without reading it.
  ConfigureAuthenticateProxy(rio, "/nonexistent/Authenticate.wsdl");
  // Must follow the configuration: it empties the location that was just set there.
  rio.SetURL(server.Url("/fixed.asmx"));
  EXPECT_EQ(rio.WSDLLocation(), "");
  const auto result = rio.QueryInterface(IID_AuthenticateSoap).UserAuth(u"x");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->Code, u"7");
  ASSERT_EQ(server.Requests().size(), 1u);
  const std::string request = server.Requests()[0].bytes;
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(request.rfind("POST /fixed.asmx HTTP/1.1\r\n", 0), 0u) << request;
  EXPECT_NE(request.find("SOAPAction: \"http://tempuri.org/UserAuth\"\r\n"), std::string::npos);
  EXPECT_NE(request.find("<UserAuth xmlns=\"http://tempuri.org/\">"), std::string::npos);
}

TEST(ProxySettings, TheErrorHandlerSetOnceReachesTheFetchOfEveryLaterLocation) {
  RegisterAuthenticateSoap("http://tempuri.org/");
  const std::string challenge =
      HttpAnswer("HTTP/1.1 401 Unauthorized", {"WWW-Authenticate: Basic realm=\"r\""}, "");
  struct Setter {
    const char* name;
    std::function<void(THTTPRIO&, TInteractiveErrorHandler)> set;
  };
  // Two ways to install the same handler, on the proxy itself or on its web node; both must give
  // the same result.
  const Setter setters[] = {
      {.name = "SetErrorHandler",
       .set = [](THTTPRIO& rio, TInteractiveErrorHandler h) { rio.SetErrorHandler(h); }},
      {.name = "HTTPWebNode()",
       .set = [](THTTPRIO& rio,
                 TInteractiveErrorHandler h) { rio.HTTPWebNode().ErrorHandler = h; }},
  };
  for (const Setter& setter : setters) {
    SCOPED_TRACE(setter.name);
    LoopbackServer server({{challenge}, {challenge}});
    THTTPRIO rio;
    int asked = 0;
    // Counts every time it is asked, challenge or not, so a stray extra question would show in the
    // total. Cancelling on the 401 is what turns the call into the "Operation aborted" error.
    setter.set(rio, [&asked](const THandlerContext& context) {
      ++asked;
      return context.Challenged ? THandlerAnswer::Cancelled : THandlerAnswer::GoOn;
    });
    for (const char* object : {"/first?wsdl", "/second?wsdl"}) {
      SCOPED_TRACE(object);
      // Configures the same proxy again for each location while the handler was set only once,
      // before the loop; it has to survive this.
      ConfigureAuthenticateProxy(rio, server.Url(object));
      const auto error =
          ErrorOf<Exception>([&] { rio.QueryInterface(IID_AuthenticateSoap).UserAuth(u"x"); });
      ASSERT_TRUE(error);
      EXPECT_NE(error->Message().find("Error [Operation aborted]"), std::string::npos)
          << error->Message();
    }
    // One question and one request per location: the cancelled fetch is not repeated, and no SOAP
    // call follows it.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(server.Requests().size(), 2u);
  }
}
