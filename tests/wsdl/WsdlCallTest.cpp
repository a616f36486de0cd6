// Whole calls through the proxy with the default flow: the WSDL document from a loopback server
// gives the address, the SOAP action and the body namespace of every call.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Authenticate.h"
#include "ErrorOf.h"
#include "Errors.h"
#include "Fixtures.h"
#include "LoopbackServer.h"
#include "soap/THTTPRIO.h"

namespace {

const std::string Answer =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
    "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
    "<UserAuthResponse xmlns=\"http://tempuri.org/\"><UserAuthResult><Code>0</Code>"
    "<CardType>1</CardType><UserName>Zhang</UserName><UserID>110</UserID></UserAuthResult>"
    "</UserAuthResponse></soap:Body></soap:Envelope>";

// The ASP.NET document, its addresses pointing at `server`, with `edit` replaced by `by`.
std::string Published(const LoopbackServer& server, const std::string& edit = {},
                      const std::string& by = {}) {
  std::ifstream in(Fixture("aspnet.wsdl"), std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), {}};
  for (std::size_t at; (at = text.find("http://localhost/")) != std::string::npos;)
    text.replace(at, 17, server.Url("/"));
  if (!edit.empty()) text.replace(text.find(edit), edit.size(), by);
  return text;
}

ScriptedReply Xml(const std::string& body) { return {XmlAnswer(body)}; }

class WsdlCall : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterAuthenticateSoap(std::string(DefaultTargetNamespace)); }

  void Configure(const LoopbackServer& server) {
    rio_.SetWSDLLocation(server.Url("/Authenticate.asmx?wsdl"));
    rio_.SetService("Authenticate");
    rio_.SetPort("AuthenticateSoap");
  }
  std::unique_ptr<ResultInfo> Call() {
    return rio_.QueryInterface(IID_AuthenticateSoap).UserAuth(u"110");
  }

  THTTPRIO rio_;
};

std::string RequestLine(const ReceivedRequest& request) {
  return request.bytes.substr(0, request.bytes.find("\r\n"));
}

bool Holds(const ReceivedRequest& request, const std::string& text) {
  return request.bytes.find(text) != std::string::npos;
}

// The document comes from one server and names the other, which answers the POSTs.
TEST_F(WsdlCall, FirstCallGetsTheDocumentThenPostsAndTheSecondOnlyPosts) {
  LoopbackServer service({Xml(Answer), Xml(Answer)});
  LoopbackServer documents({Xml(Published(service))});
  Configure(documents);
  EXPECT_TRUE(documents.Requests().empty());

  for (int call = 1; call <= 2; ++call) {
    const auto result = Call();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->UserName, u"Zhang");
    EXPECT_EQ(documents.Requests().size(), 1u);
    ASSERT_EQ(service.Requests().size(), static_cast<std::size_t>(call));
  }
  EXPECT_EQ(RequestLine(documents.Requests()[0]), "GET /Authenticate.asmx?wsdl HTTP/1.1");
  const auto posts = service.Requests();
  for (const ReceivedRequest& post : posts) {
    EXPECT_EQ(RequestLine(post), "POST /Authenticate.asmx HTTP/1.1");
    EXPECT_TRUE(Holds(post, "SOAPAction: \"http://tempuri.org/UserAuth\"")) << post.bytes;
    EXPECT_TRUE(Holds(post, "<UserAuth xmlns=\"http://tempuri.org/\">")) << post.bytes;
  }
}

TEST_F(WsdlCall, DocumentActionAndBodyNamespaceWin) {
  LoopbackServer service({Xml(Answer)});
  const std::string operation = "<soap:operation soapAction=\"http://tempuri.org/UserAuth\"";
  const std::string document =
      Published(service, operation, "<soap:operation soapAction=\"urn:document-action\"");
  const std::string body = "<soap:body use=\"literal\" />";
  LoopbackServer documents({Xml(document.substr(0, document.find(body)) +
                                "<soap:body use=\"literal\" namespace=\"urn:body-namespace\"/>" +
                                document.substr(document.find(body) + body.size()))});
  Configure(documents);
  try {
    Call();
  } catch (const Exception&) {
    // The answer is in the registered namespace; only the request matters here.
  }
  const auto posts = service.Requests();
  ASSERT_EQ(posts.size(), 1u);
  const ReceivedRequest& post = posts[0];
  EXPECT_TRUE(Holds(post, "SOAPAction: \"urn:document-action\"")) << post.bytes;
  EXPECT_TRUE(Holds(post, "xmlns=\"urn:body-namespace\"")) << post.bytes;
}

TEST_F(WsdlCall, NoAddressFailsEveryCallWithoutFetchingAgain) {
  LoopbackServer service({});
  LoopbackServer documents({Xml(Published(service, "name=\"AuthenticateSoap\" binding",
                                          "name=\"AuthenticateSoapV1\" binding"))});
  Configure(documents);
  for (int call = 0; call < 2; ++call) {
    const auto error = ErrorOf<ESOAPHTTPException>([&] { Call(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message(),
              "Unable to retrieve the URL endpoint for Service/Port "
              "'Authenticate'/'AuthenticateSoap' from WSDL '" +
                  documents.Url("/Authenticate.asmx?wsdl") + "'");
    EXPECT_EQ(error->StatusCode(), 0);
  }
  EXPECT_EQ(documents.Requests().size(), 1u);
  EXPECT_TRUE(service.Requests().empty());
}

}  // namespace
