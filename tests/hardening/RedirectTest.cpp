// Redirects, cookies and compressed answers as real deployments send them, on loopback servers:
// what the transport follows, what it refuses and says, what it sends back.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Environment.h"
#include "ErrorOf.h"
#include "Errors.h"
#include "LoopbackServer.h"
#include "TlsFaultServer.h"
#include "transport/CookieJar.h"
#include "transport/THTTPReqResp.h"
#include "transport/TlsFiles.h"

namespace {

const std::string Action = "http://tempuri.org/UserAuth";

// The reason phrase is "Moved" for every status, which is why the refused POSTs below expect
// messages such as "Moved (302)". The body links to a different place than the Location header, so
// a target taken from the body would not lead to the next scripted reply.
std::string Redirect(int status, const std::string& location) {
  return HttpAnswer("HTTP/1.1 " + std::to_string(status) + " Moved", {"Location: " + location},
                    "<a href='elsewhere'/>");
}

class RedirectTest : public ::testing::Test {
 protected:
  // libcurl takes proxies from these variables; with one set, requests meant for the loopback
  // servers could go to that proxy instead. HTTP_PROXY in capitals needs no clearing, since
  // libcurl ignores it.
  void SetUp() override {
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      UnsetEnvironment(name);
  }

  // After a followed redirect the transport's URL() is the final location rather than `url`, and
  // two tests read it there. SetURL therefore starts each fetch from a fresh address.
  std::string Fetch(const std::string& url) {
    transport.SetURL(url);
    std::string document;
    transport.FetchDocument(document);
    return document;
  }

  // PrepareCall sets the action and address before the exchange. The body goes in as a string
  // stream, which can be rewound, as a 307 or 308 needs when the body has to go out a second time.
  std::string Post(const std::string& url, const std::string& body) {
    transport.PrepareCall(Action, url);
    std::istringstream request(body);
    std::string response;
    transport.ExchangeRequest(request, response);
    return response;
  }

  // googletest builds a new fixture for each test, so a CA bundle, handler, jar or proxy set here
  // lasts for the later calls of one test and never reaches the next.
  THTTPReqResp transport;
};

// The request line and header block of a recorded request, without its body.
std::string HeadOf(const ReceivedRequest& request) {
  // The + 2 keeps the line end of the last header, so a search for "\r\nName: value\r\n" also
  // finds a header in last place. The request must contain the blank line that ends its headers.
  return request.bytes.substr(0, request.bytes.find("\r\n\r\n") + 2);
}

}  // namespace

TEST_F(RedirectTest, AFetchFollowsEveryRedirectStatusToItsFinalLocation) {
  for (const int status : {301, 302, 303, 307, 308}) {
    LoopbackServer target({{XmlAnswer("<doc/>")}});
    // Two hops for each status: a Location with only a path, to be resolved against this server,
    // then a complete URL that leads to another one.
    LoopbackServer first(
        {{Redirect(status, "/moved?wsdl")}, {Redirect(status, target.Url("/final"))}});
    EXPECT_EQ(Fetch(first.Url("/Authenticate.asmx?wsdl")), "<doc/>") << status;
    EXPECT_EQ(transport.URL(), target.Url("/final")) << status;
    ASSERT_EQ(first.Requests().size(), 2u) << status;
    EXPECT_TRUE(first.Requests()[1].bytes.starts_with("GET /moved?wsdl HTTP/1.1\r\n")) << status;
    ASSERT_EQ(target.Requests().size(), 1u) << status;
    EXPECT_TRUE(target.Requests()[0].bytes.starts_with("GET /final HTTP/1.1\r\n")) << status;
  }
}

TEST_F(RedirectTest, TenRedirectsInARowAreFollowedAndAnEleventhEndsTheFetch) {
  std::vector<ScriptedReply> script;
  // The fetch of /start is answered with /hop1, that of /hop1 with /hop2, and so on; the eleventh
  // reply names /hop11. The document queued after it must stay undelivered.
  for (int i = 1; i <= 11; ++i) script.push_back({Redirect(302, "/hop" + std::to_string(i))});
  script.push_back({XmlAnswer("<doc/>")});
  LoopbackServer server(script);
  const auto error = ErrorOf<ESOAPHTTPException>([&] { Fetch(server.Url("/start")); });
  ASSERT_TRUE(error);
  EXPECT_TRUE(error->Message().starts_with("More than 10 redirects in a row, the last to '" +
                                           server.Url("/hop11") + "'"))
      << error->Message();
  // Eleven requests are /start and /hop1 to /hop10: ten redirects followed, and the eleventh
  // reported without asking for /hop11.
  EXPECT_EQ(server.Requests().size(), 11u);

  // The edge on the allowed side: /0 to /10 takes exactly ten redirects, and the document arrives.
  LoopbackServer ten({{Redirect(302, "/1")},
                      {Redirect(302, "/2")},
                      {Redirect(302, "/3")},
                      {Redirect(302, "/4")},
                      {Redirect(302, "/5")},
                      {Redirect(302, "/6")},
                      {Redirect(302, "/7")},
                      {Redirect(302, "/8")},
                      {Redirect(302, "/9")},
                      {Redirect(302, "/10")},
                      {XmlAnswer("<doc/>")}});
  EXPECT_EQ(Fetch(ten.Url("/0")), "<doc/>");
}

TEST_F(RedirectTest, HttpToHttpsIsFollowedAndHttpsToHttpRefusedNamingBoth) {
  TlsFaultServer secure({ServerCertificate::Trusted}, XmlAnswer("<secure/>"));
  transport.Tls.CABundle = TrustedBundle(secure.CAFile(), {});
  LoopbackServer plain({{Redirect(301, secure.Url() + "doc")}});
  EXPECT_EQ(Fetch(plain.Url("/doc")), "<secure/>");
  EXPECT_EQ(transport.URL(), secure.Url() + "doc");

  LoopbackServer back({{XmlAnswer("<plain/>")}});
  TlsFaultServer downgrading({ServerCertificate::Trusted}, Redirect(302, back.Url("/doc")));
  // Each TlsFaultServer makes its own CA, so the bundle for the first server would not verify this
  // one. Without the change the fetch would fail in the handshake, before any redirect was seen.
  transport.Tls.CABundle = TrustedBundle(downgrading.CAFile(), {});
  const auto error = ErrorOf<ESOAPHTTPException>([&] { Fetch(downgrading.Url() + "doc"); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Message(), "The redirect from '" + downgrading.Url() + "doc' to '" +
                                  back.Url("/doc") +
                                  "' was refused: it would leave https for http");
  EXPECT_EQ(error->StatusCode(), 302);
  // The refusal has to come before the http server is contacted, not after its answer is read.
  EXPECT_TRUE(back.Requests().empty());
}

TEST_F(RedirectTest, APostIsSentAgainWholeOn307And308AndNamesTheLocationOtherwise) {
  const std::string body = std::string(40000, 'b');  // sent in pieces, rewound for the new place
  for (const int status : {307, 308}) {
    LoopbackServer target({{XmlAnswer("<answer/>")}});
    LoopbackServer first({{Redirect(status, target.Url("/new.asmx"))}});
    EXPECT_EQ(Post(first.Url("/old.asmx"), body), "<answer/>") << status;
    ASSERT_EQ(target.Requests().size(), 1u) << status;
    const std::string resent = target.Requests()[0].bytes;
    EXPECT_TRUE(resent.starts_with("POST /new.asmx HTTP/1.1\r\n")) << status;
    EXPECT_NE(resent.find("\r\nSOAPAction: \"" + Action + "\"\r\n"), std::string::npos);
    // Ending in the blank line and then all 40000 bytes shows that the second sending began at the
    // start of the body, not where the first had stopped.
    EXPECT_TRUE(resent.ends_with("\r\n\r\n" + body)) << status;
  }
  for (const int status : {301, 302, 303}) {
    // The Location holds only a path, yet the message must give it as a complete URL, resolved
    // against the address that was called.
    LoopbackServer server({{Redirect(status, "/new.asmx")}});
    const std::string url = server.Url("/old.asmx");
    const auto error = ErrorOf<ESOAPHTTPException>([&] { Post(url, "<e/>"); });
    ASSERT_TRUE(error) << status;
    EXPECT_EQ(error->Message(), "Moved (" + std::to_string(status) + ") - '" + url +
                                    "' - Location: '" + server.Url("/new.asmx") + "'");
    EXPECT_EQ(error->StatusCode(), status);
    EXPECT_EQ(server.Requests().size(), 1u);
  }
}

TEST_F(RedirectTest, ALoginGoesOnlyToTheServerItWasGivenFor) {
  LoopbackServer other({{XmlAnswer("<doc/>")}});
  // The first request is challenged; the second, carrying the login, is redirected to the other
  // server.
  LoopbackServer own(
      {{HttpAnswer("HTTP/1.1 401 Unauthorized", {"WWW-Authenticate: Basic realm=\"r\""}, "")},
       {Redirect(302, other.Url("/doc"))}});
  // Credentials are given only on a challenge, and SendAgain repeats the request with them; any
  // other event goes on unchanged.
  transport.ErrorHandler = [](const THandlerContext& context) {
    if (!context.Challenged) return THandlerAnswer::GoOn;
    context.SetCredentials("alice", "secret");
    return THandlerAnswer::SendAgain;
  };
  EXPECT_EQ(Fetch(own.Url("/doc")), "<doc/>");
  ASSERT_EQ(own.Requests().size(), 2u);
  EXPECT_NE(own.Requests()[1].bytes.find("\r\nAuthorization: Basic "), std::string::npos);
  ASSERT_EQ(other.Requests().size(), 1u);
  EXPECT_EQ(other.Requests()[0].bytes.find("Authorization:"), std::string::npos);
}

// One jar serves the transports of a proxy: a cookie set on the WSDL fetch goes with the calls,
// only where its domain, path and Secure rules let it; none is sent before a server sets one.
// The servers are reached by name through a loopback server acting as the HTTP proxy: libcurl
// counts http to 127.0.0.1 itself as secure.
TEST_F(RedirectTest, CookiesSetOnAFetchGoWithTheCallsByTheirOwnRules) {
  LoopbackServer proxy(
      {{HttpAnswer("HTTP/1.1 200 OK",
                   {"Content-Type: text/xml", "Set-Cookie: BALANCER=node7; Path=/",
                    "Set-Cookie: Secret=1; Path=/; Secure", "Set-Cookie: Other=1; Path=/else"},
                   "<doc/>")},
       {HttpAnswer(
           "HTTP/1.1 200 OK",
           {"Content-Type: text/xml", "Set-Cookie: ASP.NET_SessionId=abc; path=/; HttpOnly"},
           "<a/>")},
       {XmlAnswer("<b/>")},
       {XmlAnswer("<c/>")}});
  const auto jar = std::make_shared<TCookieJar>();
  THTTPReqResp fetcher;
  // Both transports need the jar and the proxy before their first request. Names under .invalid
  // never resolve, so these hosts can be reached only through the proxy.
  for (THTTPReqResp* each : {&fetcher, &transport}) {
    each->Cookies = jar;
    each->Proxy = proxy.Url("");
  }
  fetcher.SetURL("http://service.invalid/Authenticate.asmx?wsdl");
  std::string document;
  fetcher.FetchDocument(document);
  EXPECT_EQ(Post("http://service.invalid/Authenticate.asmx", "<e/>"), "<a/>");
  EXPECT_EQ(Post("http://service.invalid/Authenticate.asmx", "<e/>"), "<b/>");
  EXPECT_EQ(Post("http://other.invalid/Authenticate.asmx", "<e/>"), "<c/>");
  const auto requests = proxy.Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(HeadOf(requests[0]).find("Cookie:"), std::string::npos);
  // Secret is held back because the call is plain http, and Other because /Authenticate.asmx lies
  // outside /else.
  EXPECT_NE(HeadOf(requests[1]).find("\r\nCookie: BALANCER=node7\r\n"), std::string::npos)
      << HeadOf(requests[1]);
  // The session cookie came with the answer to the first POST, so the second is the first request
  // to carry it.
  EXPECT_NE(HeadOf(requests[2]).find("\r\nCookie: ASP.NET_SessionId=abc; BALANCER=node7\r\n"),
            std::string::npos)
      << HeadOf(requests[2]);
  // No cookie named a Domain, so each returns only to service.invalid, the host that set it.
  EXPECT_EQ(HeadOf(requests[3]).find("Cookie:"), std::string::npos) << HeadOf(requests[3]);
}

TEST_F(RedirectTest, ACompressedAnswerIsRefusedSayingSo) {
  for (const bool post : {true, false}) {
    // The length 4 is given because the last byte is zero; built from the literal alone, the
    // string would end before it.
    LoopbackServer server(
        {{HttpAnswer("HTTP/1.1 200 OK", {"Content-Type: text/xml", "Content-Encoding: gzip"},
                     std::string("\x1f\x8b\x08\x00", 4))}});
    const std::string url = server.Url("/Authenticate.asmx");
    const auto error = ErrorOf<ESOAPHTTPException>([&] { post ? Post(url, "<e/>") : Fetch(url); });
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->Message().starts_with(
        "The server sent a compressed answer (Content-Encoding: gzip) although none was asked "
        "for - URL:" +
        url))
        << error->Message();
    EXPECT_EQ(HeadOf(server.Requests()[0]).find("Accept-Encoding"), std::string::npos);
  }
}
