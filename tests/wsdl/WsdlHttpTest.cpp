// Loading WSDL documents over HTTP from a loopback server, and their imports.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Errors.h"
#include "Fixtures.h"
#include "LoopbackServer.h"
#include "wsdl/TWSDLItems.h"
#include "wsdl/WsdlImports.h"

namespace {

std::string FixtureText(const std::string& name) {
  std::ifstream in(Fixture(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

ScriptedReply Reply(std::string_view status, std::string_view contentType, std::string_view body) {
  return {HttpAnswer(status, {"Content-Type: " + std::string(contentType)}, body)};
}

ScriptedReply Document(const std::string& body) {
  return Reply("HTTP/1.1 200 OK", "text/xml; charset=utf-8", body);
}

std::string RequestLine(const ReceivedRequest& request) {
  return request.bytes.substr(0, request.bytes.find("\r\n"));
}

TEST(WsdlHttp, FetchedOnceWithOneGetAndReadFromTheKeptTree) {
  LoopbackServer server({Document(FixtureText("aspnet.wsdl"))});
  // The scheme in capitals and blanks around the location still make an HTTP fetch.
  std::string location = server.Url("/Authenticate.asmx?wsdl");
  location = " \tHTTP" + location.substr(4) + " ";
  TWSDLItems wsdl(location);
  for (int call = 0; call < 3; ++call) {
    wsdl.ActivateDocument();
    const auto binding = wsdl.FindPortBinding("Authenticate", "AuthenticateSoap");
    ASSERT_TRUE(binding);
    EXPECT_EQ(wsdl.FindBodyNamespace(*binding, "UserAuth"), "");
    EXPECT_EQ(wsdl.FindSoapAction(*binding, "UserAuth"), "http://tempuri.org/UserAuth");
    EXPECT_EQ(wsdl.FindPortAddress("Authenticate", "AuthenticateSoap"),
              "http://localhost/Authenticate.asmx");
  }
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(RequestLine(requests[0]), "GET /Authenticate.asmx?wsdl HTTP/1.1");
  EXPECT_EQ(wsdl.FileName(), location);
}

TEST(WsdlHttp, FailedLoadIsFetchedAgainOnTheNextCall) {
  const std::string down =
      "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/Authenticate.asmx?wsdl";
  TWSDLItems unreachable(down);
  const std::string message = MessageOf([&] { unreachable.ActivateDocument(); });
  const std::string start = "Unable to load WSDL File/Location: " + down + ".  Error [";
  EXPECT_EQ(message.substr(0, start.size()), start) << message;
  EXPECT_GT(message.size(), start.size() + 1);
  EXPECT_FALSE(unreachable.IsLoaded());

  LoopbackServer server({Reply("HTTP/1.1 404 Not Found", "text/html", "<p>missing</p>"),
                         Reply("HTTP/1.1 200 OK", "text/html", FixtureText("prefixed.wsdl"))});
  TWSDLItems wsdl(server.Url("/Authenticate.asmx?wsdl"));
  EXPECT_NE(MessageOf([&] { wsdl.ActivateDocument(); }), "no error");
  EXPECT_FALSE(wsdl.IsLoaded());
  // Any content type: the body is the document.
  EXPECT_EQ(wsdl.FindPortAddress("Authenticate", "AuthenticateSoap"),
            "http://127.0.0.1:8080/prefixed.asmx");
  EXPECT_EQ(server.Requests().size(), 2u);
}

TEST(WsdlHttp, AnswerBodiesThatAreNoWsdl) {
  LoopbackServer server({
      Document(""),
      Reply("HTTP/1.1 500 Internal Server Error", "text/html",
            "<html><body><p>Server Error<br></body></html>"),
      Reply("HTTP/1.1 500 Internal Server Error", "text/html", FixtureText("xhtml.xml")),
      Document("<?xml version=\"1.0\"?>\n<s:Envelope xmlns:s=\"urn:e\"><s:Body/></s:Envelope>"),
      Document("<!-- a note -->\n<services><service/></services>"),
      Document("<p>not well-formed"),
      {.bytes = "HTTP/1.1 404 Not Found\r\nContent-Ty", .closeAfter = true},
  });
  const std::string location = server.Url("/Authenticate.asmx?op=UserAuth");
  const std::string page = "The document at " + location +
                           " is an HTML page, not a WSDL document; an ASP.NET service's WSDL is "
                           "at " +
                           server.Url("/Authenticate.asmx?wsdl");

  TWSDLItems empty(location);
  EXPECT_EQ(MessageOf([&] { empty.ActivateDocument(); }), Wrapped(location, "Empty document"));

  // An HTML page, well-formed or not, says so; it is not kept, and the next call fetches again.
  TWSDLItems html(location);
  EXPECT_EQ(MessageOf([&] { html.ActivateDocument(); }), Wrapped(location, page));
  EXPECT_EQ(MessageOf([&] { html.FindPortAddress("Authenticate", "AuthenticateSoap"); }),
            Wrapped(location, page));
  EXPECT_FALSE(html.IsLoaded());

  // Other XML names its root element.
  TWSDLItems envelope(location);
  EXPECT_EQ(MessageOf([&] { envelope.ActivateDocument(); }),
            Wrapped(location, "The document at " + location +
                                  " is not a WSDL document: its root element is 'Envelope' in "
                                  "the namespace 'urn:e'"));
  TWSDLItems services(location);
  EXPECT_EQ(MessageOf([&] { services.ActivateDocument(); }),
            Wrapped(location, "The document at " + location +
                                  " is not a WSDL document: its root element is 'services' in "
                                  "no namespace"));
  // Text that is neither keeps the parser's own words.
  TWSDLItems broken(location);
  const std::string message = MessageOf([&] { broken.ActivateDocument(); });
  EXPECT_NE(message.find("\r\nLine: 1\r\n"), std::string::npos) << message;

  TWSDLItems cut(location);
  EXPECT_EQ(MessageOf([&] { cut.ActivateDocument(); }),
            Wrapped(location,
                    "The connection closed before the answer's header was complete - "
                    "URL:" +
                        location + " - SOAPAction:\"\""));
  EXPECT_EQ(server.Requests().size(), 7u);
}

const char* const ImportingDocument = R"(<?xml version="1.0"?>
<wsdl:definitions xmlns:wsdl="http://schemas.xmlsoap.org/wsdl/"
    xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" targetNamespace="http://tempuri.org/">
  <wsdl:import location="%s"/>
  <wsdl:service name="Authenticate">
    <wsdl:port name="AuthenticateSoap" binding="AuthenticateSoap">
      <soap:address location="http://127.0.0.1:8080/Authenticate.asmx"/>
    </wsdl:port>
  </wsdl:service>
</wsdl:definitions>)";

std::string Importing(const std::string& location) {
  std::string text = ImportingDocument;
  return text.replace(text.find("%s"), 2, location);
}

TEST(WsdlHttp, RelativeImportIsFetchedFromTheSameServerOnEveryLookup) {
  const std::string binding = FixtureText("imported/bindings-old.wsdl");
  LoopbackServer server(
      {Document(Importing("parts/bindings.wsdl")), Document(binding), Document(binding)});
  TWSDLItems wsdl(server.Url("/svc/Authenticate.asmx?wsdl"));
  EXPECT_EQ(wsdl.FindSoapAction("AuthenticateSoap", "UserAuth"), "urn:older-import-action");
  EXPECT_EQ(wsdl.FindBodyNamespace("AuthenticateSoap", "UserAuth"), "urn:older-import-body");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(RequestLine(requests[0]), "GET /svc/Authenticate.asmx?wsdl HTTP/1.1");
  EXPECT_EQ(RequestLine(requests[1]), "GET /svc/parts/bindings.wsdl HTTP/1.1");
  EXPECT_EQ(RequestLine(requests[2]), "GET /svc/parts/bindings.wsdl HTTP/1.1");
}

TEST(WsdlHttp, SameLookupFetchesTheImportAgainWhileTheDocumentsOwnAnswersNeedNoFetch) {
  const std::string binding = FixtureText("imported/bindings-old.wsdl");
  LoopbackServer server(
      {Document(Importing("parts/bindings.wsdl")), Document(binding), Document(binding)});
  TWSDLItems wsdl(server.Url("/svc/Authenticate.asmx?wsdl"));
  for (int call = 0; call < 2; ++call) {
    EXPECT_EQ(wsdl.FindPortBinding("Authenticate", "AuthenticateSoap"), "AuthenticateSoap");
    EXPECT_EQ(wsdl.FindPortAddress("Authenticate", "AuthenticateSoap"),
              "http://127.0.0.1:8080/Authenticate.asmx");
    EXPECT_EQ(wsdl.FindSoapAction("AuthenticateSoap", "UserAuth"), "urn:older-import-action");
  }
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(RequestLine(requests[1]), "GET /svc/parts/bindings.wsdl HTTP/1.1");
  EXPECT_EQ(RequestLine(requests[2]), "GET /svc/parts/bindings.wsdl HTTP/1.1");
}

TEST(WsdlHttp, ImportFailuresNameTheImport) {
  std::string path = Fixture("imported/bindings-old.wsdl");
#ifdef _WIN32
  std::replace(path.begin(), path.end(), '\\', '/');
  path.insert(0, "/");  // file:///C:/...
#endif
  const std::string local = "file://" + path;
  LoopbackServer server({Document(Importing(local)), Document(Importing("gone.wsdl")),
                         Reply("HTTP/1.1 200 OK", "text/xml", ""),
                         Document(Importing("Authenticate.asmx?wsdl"))});

  TWSDLItems fileImport(server.Url("/Authenticate.asmx?wsdl"));
  EXPECT_EQ(
      MessageOf([&] { fileImport.FindSoapAction("AuthenticateSoap", "UserAuth"); }),
      Wrapped(local, "A document fetched over HTTP may import only http or https documents, not '" +
                         local + "'"));

  TWSDLItems emptyImport(server.Url("/Authenticate.asmx?wsdl"));
  EXPECT_EQ(MessageOf([&] { emptyImport.FindSoapAction("AuthenticateSoap", "UserAuth"); }),
            Wrapped(server.Url("/gone.wsdl"), "Empty document"));
  EXPECT_TRUE(emptyImport.IsLoaded());

  // A document that imports itself.
  TWSDLItems selfImport(server.Url("/Authenticate.asmx?wsdl"));
  EXPECT_EQ(MessageOf([&] { selfImport.FindSoapAction("AuthenticateSoap", "UserAuth"); }),
            Wrapped(server.Url("/Authenticate.asmx?wsdl"),
                    "Import cycle: the document is imported again by '" +
                        server.Url("/Authenticate.asmx?wsdl") + "'"));
  EXPECT_EQ(server.Requests().size(), 4u);
}

// A WSDL document in the default namespace with the given content.
std::string Definitions(const std::string& content) {
  return R"(<definitions xmlns="http://schemas.xmlsoap.org/wsdl/")"
         R"( xmlns:http="http://schemas.xmlsoap.org/wsdl/http/">)" +
         content + "</definitions>";
}

TEST(WsdlHttp, ImportsThatDeepenAtEveryLevelEndInAnError) {
  // Every path answers with a document importing "x/a.wsdl" below itself.
  const std::vector<ScriptedReply> script(
      wsdl::WsdlImports::MaxNesting + 4, Document(Definitions(R"(<import location="x/a.wsdl"/>)")));
  LoopbackServer server(script);
  TWSDLItems wsdl(server.Url("/a.wsdl"));
  std::string tooDeep = "/";
  for (std::size_t level = 0; level <= wsdl::WsdlImports::MaxNesting; ++level) tooDeep += "x/";
  EXPECT_EQ(MessageOf([&] { wsdl.FindSoapAction("AuthenticateSoap", "UserAuth"); }),
            Wrapped(server.Url(tooDeep + "a.wsdl"), "Imports nested too deeply"));
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), wsdl::WsdlImports::MaxNesting + 1);
  EXPECT_EQ(RequestLine(requests.back()),
            "GET " + tooDeep.substr(0, tooDeep.size() - 2) + "a.wsdl HTTP/1.1");
}

TEST(WsdlHttp, ImportReachedTwiceInOneLookupIsFetchedOnce) {
  // a imports b and c; both import d.
  LoopbackServer server({
      Document(Definitions(
          R"(<import location="b.wsdl"/><import location="c.wsdl"/><service name="A"/>)")),
      Document(Definitions(R"(<import location="d.wsdl"/><service name="B"/>)")),
      Document(Definitions(R"(<service name="D"/>)")),
      Document(Definitions(R"(<import location="d.wsdl"/><service name="C"/>)")),
  });
  TWSDLItems wsdl(server.Url("/a.wsdl"));
  EXPECT_EQ(wsdl.ServiceNames(), (std::vector<std::string>{"A", "B", "D", "C"}));
  std::vector<std::string> lines;
  for (const auto& request : server.Requests()) lines.push_back(RequestLine(request));
  EXPECT_EQ(lines, (std::vector<std::string>{"GET /a.wsdl HTTP/1.1", "GET /b.wsdl HTTP/1.1",
                                             "GET /d.wsdl HTTP/1.1", "GET /c.wsdl HTTP/1.1"}));
}

TEST(WsdlHttp, EveryPortsBindingIsLookedUpThroughTheImportsAgain) {
  const std::string bindings =
      Definitions(R"(<binding name="Get"><http:binding verb="GET"/></binding>)"
                  R"(<binding name="Post"><http:binding verb="POST"/></binding>)"
                  R"(<binding name="Soap"/>)");
  LoopbackServer server({
      Document(
          Definitions(R"(<import location="bindings.wsdl"/><service name="S">)"
                      R"(<port name="ByGet" binding="Get"/><port name="ByPost" binding="Post"/>)"
                      R"(<port name="BySoap" binding="Soap"/></service>)")),
      Document(bindings),
      Document(bindings),
      Document(bindings),
      Document(bindings),
  });
  TWSDLItems wsdl(server.Url("/a.wsdl"));
  EXPECT_EQ(wsdl.SoapPortNames("S"), std::vector<std::string>{"BySoap"});
  // One fetch for each port's binding, and one for the ports of the import's own services.
  EXPECT_EQ(server.Requests().size(), 5u);
}

// A document reached through redirects is the document of their final location: its relative
// imports are resolved from there, and an import that redirects to a document already loaded
// in the lookup is not loaded again.
TEST(WsdlHttp, RedirectedDocumentsResolveTheirImportsFromWhereTheyCameFrom) {
  const std::string binding = FixtureText("imported/bindings-old.wsdl");
  const auto moved = [](const std::string& to) {
    return ScriptedReply{HttpAnswer("HTTP/1.1 302 Found", {"Location: " + to}, "")};
  };
  LoopbackServer server({moved("/v2/Authenticate.asmx?wsdl"),
                         Document(Importing("parts/bindings.wsdl")), moved("/v2/shared/b.wsdl"),
                         Document(binding)});
  TWSDLItems wsdl(server.Url("/svc/Authenticate.asmx?wsdl"));
  EXPECT_EQ(wsdl.FindSoapAction("AuthenticateSoap", "UserAuth"), "urn:older-import-action");
  std::vector<std::string> lines;
  for (const auto& request : server.Requests()) lines.push_back(RequestLine(request));
  EXPECT_EQ(lines, (std::vector<std::string>{"GET /svc/Authenticate.asmx?wsdl HTTP/1.1",
                                             "GET /v2/Authenticate.asmx?wsdl HTTP/1.1",
                                             "GET /v2/parts/bindings.wsdl HTTP/1.1",
                                             "GET /v2/shared/b.wsdl HTTP/1.1"}));

  // a imports b and c; c is moved to where b is: b is not loaded a second time.
  LoopbackServer twice({Document(Definitions(R"(<import location="b.wsdl"/>)"
                                             R"(<import location="c.wsdl"/><service name="A"/>)")),
                        Document(Definitions(R"(<service name="B"/>)")), moved("/b.wsdl"),
                        Document(Definitions(R"(<service name="B"/>)"))});
  TWSDLItems both(twice.Url("/a.wsdl"));
  EXPECT_EQ(both.ServiceNames(), (std::vector<std::string>{"A", "B"}));
}

}  // namespace
