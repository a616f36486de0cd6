// UserAuth through the proxy against the real ASP.NET service.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "AspNetPeer.h"
#include "Authenticate.h"
#include "Errors.h"
#include "soap/THTTPRIO.h"
#include "soap/Utf16Text.h"

namespace {

// The server closes an idle connection after a second, so one test can see it happen.
const bool ShortKeepAlive = setenv("DEMO_KEEPALIVE_TIMEOUT", "1s", 1) == 0;
AspNetPeer* const peer = AspNetPeer::Register();

std::u16string U16(std::string_view utf8) { return Utf8ToUtf16(utf8); }

}  // namespace

class ProxyInteropTest : public ::testing::Test {
 protected:
  ProxyInteropTest() {
    RegisterAuthenticateSoap("http://tempuri.org/");
    ConfigureAuthenticateProxy(rio, peer->WsdlUrl());
  }

  std::unique_ptr<ResultInfo> Call(const std::u16string& authId) {
    return rio.QueryInterface(IID_AuthenticateSoap).UserAuth(authId);
  }

  THTTPRIO rio;
};

TEST_F(ProxyInteropTest, ReadsASamplePerson) {
  const auto result = Call(u"10001");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->Code, u"0");
  EXPECT_EQ(result->CardType, U16("身份证"));
  EXPECT_EQ(result->UserName, U16("张三"));
  EXPECT_EQ(result->UserID, u"110101199003070011");
}

// A service declared in a namespace of its own names it only on its messages' elements.
TEST_F(ProxyInteropTest, AServiceOfItsOwnNamespaceIsAskedInItWhenNoneIsGiven) {
  const std::string intranet = peer->ServiceUrl().replace(peer->ServiceUrl().rfind('/'),
                                                          std::string::npos, "/Intranet.asmx?wsdl");
  struct Case {
    std::optional<std::string> givenNamespace;
    std::u16string name;
    std::u16string userId;
  };
  for (const Case& c : {
           Case{std::nullopt, U16("张三"), u"110101199003070011"},
           // A namespace given on the command line wins: the service reads no AuthID from it.
           Case{"http://tempuri.org/", U16("未登记"), u""},
       }) {
    SCOPED_TRACE(c.givenNamespace.value_or("none given"));
    RegisterAuthenticateSoap(c.givenNamespace);
    THTTPRIO intranetRio;
    ConfigureAuthenticateProxy(intranetRio, intranet);
    const auto result = intranetRio.QueryInterface(IID_AuthenticateSoap).UserAuth(u"10001");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->UserName, c.name);
    EXPECT_EQ(result->UserID, c.userId);
  }
}

TEST_F(ProxyInteropTest, EchoedTextsComeBackUnchanged) {
  const std::vector<std::string> texts = {
      "",
      "  padded\t",
      "\tleading tab",
      "a & b",
      "a < b > c",
      "\"q\" 'q'",
      "]]>",
      "<![CDATA[x]]>",
      "调用认证",
      "\xF0\xA0\x80\x80",
      "&amp;",
      "line\nfeed",
      "mixed 中文 and \xF0\xA0\x80\x81 ",
  };
  for (const std::string& text : texts) {
    const auto result = Call(U16(text));
    ASSERT_NE(result, nullptr) << text;
    EXPECT_EQ(result->UserID, U16(text)) << text;
    EXPECT_EQ(result->UserName, U16("未登记")) << text;
  }
}

// The request carries a carriage return as "&#13;" and the service receives it, but its XML
// writer puts the character back raw, and XML parsers turn a raw CR into a line feed.
TEST_F(ProxyInteropTest, ACarriageReturnComesBackAsTheLineFeedTheServiceWrites) {
  const auto result = Call(u"a\rb\r\nc");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->UserID, u"a\nb\nc");
}

TEST_F(ProxyInteropTest, AFaultIsItsFaultStringWithItsFaultCode) {
  try {
    Call(u"fault");
    FAIL() << "no fault";
  } catch (const ERemotableException& fault) {
    EXPECT_EQ(fault.Message(), "认证服务暂时不可用。\n请稍后再试。\n(AuthID: fault)");
    EXPECT_EQ(fault.FaultCode, "soap:Client");
    EXPECT_EQ(fault.FaultActor, "");
    EXPECT_EQ(fault.FaultDetail, "<detail/>");
  }
}

TEST_F(ProxyInteropTest, NullIsNoRecordAndEmptyIsAnEmptyRecord) {
  EXPECT_EQ(Call(u"null"), nullptr);
  const auto empty = Call(u"empty");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Code + empty->CardType + empty->UserName + empty->UserID, u"");
}

TEST_F(ProxyInteropTest, FetchesTheDocumentOnceAndKeepsOneConnectionForTheCalls) {
  const size_t getsBefore = peer->ClientRequests("GET").size();
  const size_t postsBefore = peer->ClientRequests("POST").size();
  for (const char16_t* authId : {u"10001", u"fault", u"10002", u"10003"}) {
    try {
      Call(authId);
    } catch (const ERemotableException&) {
    }
  }
  const std::vector<std::string> posts = peer->ClientRequests("POST", postsBefore + 4);
  EXPECT_EQ(peer->ClientRequests("GET").size(), getsBefore + 1)
      << ::testing::PrintToString(peer->AccessLog());
  ASSERT_EQ(posts.size(), postsBefore + 4);
  for (size_t i = postsBefore + 1; i < posts.size(); ++i)
    EXPECT_EQ(AspNetPeer::ConnectionOf(posts[i]), AspNetPeer::ConnectionOf(posts[postsBefore]))
        << posts[i];
}

TEST_F(ProxyInteropTest, ACallAfterTheServerClosedTheConnectionOpensANewOne) {
  ASSERT_TRUE(ShortKeepAlive);
  const size_t postsBefore = peer->ClientRequests("POST").size();
  ASSERT_NE(Call(u"10001"), nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  ASSERT_NE(Call(u"10002"), nullptr);
  const std::vector<std::string> posts = peer->ClientRequests("POST", postsBefore + 2);
  ASSERT_GE(posts.size(), 2u);
  EXPECT_NE(AspNetPeer::ConnectionOf(posts.back()),
            AspNetPeer::ConnectionOf(posts[posts.size() - 2]))
      << posts[posts.size() - 2] << " / " << posts.back();
}

// The service's own pages, at the locations a user gives by mistake: the help page of the .asmx
// and of its operation (HTML that is not well-formed XML, and XHTML), and its discovery document.
TEST(ProxyInterop, TheServicesOtherPagesSayWhatTheyAre) {
  RegisterAuthenticateSoap("http://tempuri.org/");
  const std::string service = peer->ServiceUrl();
  const std::string page =
      " is an HTML page, not a WSDL document; an ASP.NET service's WSDL is at " + service + "?wsdl";
  const std::string disco =
      " is not a WSDL document: its root element is 'discovery' in the "
      "namespace 'http://schemas.xmlsoap.org/disco/'";
  for (const auto& [location, reason] :
       {std::pair{service, page}, {service + "?op=UserAuth", page}, {service + "?disco", disco}}) {
    THTTPRIO rio;
    ConfigureAuthenticateProxy(rio, location);
    try {
      rio.QueryInterface(IID_AuthenticateSoap).UserAuth(u"10001");
      ADD_FAILURE() << location << " answered";
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), "Unable to load WSDL File/Location: " + location +
                                     ".  Error [The document at " + location + reason + "]");
    }
  }
}
