// How the transport reads an answer: the status rule, the content-type check and the MIME
// boundary.

#include <gtest/gtest.h>

#include <optional>

#include "Errors.h"
#include "TransportTest.h"
#include "transport/MimeBoundary.h"

namespace {

// Checks what a caller gets from an HTTP answer: the body, the exception's text and status code,
// the content type and the MIME boundary. Scripted loopback servers send the answers. A table of
// status lines runs once through a POST and once through FetchDocument, and the tests after it fix
// the order of the checks: the status is judged before the body is read, the content type after.
// The fixture's transport is reused across the iterations of a loop, while the server is new for
// each one. The last table calls MimeBoundaryOf directly, without a server.
const std::string Fault = "<soap:Envelope><soap:Body><soap:Fault/></soap:Body></soap:Envelope>";

struct StatusCase {
  std::string statusLine;
  std::vector<std::string> headers = {};
  std::optional<std::string> error = {};  // the message before " - '<url>'"; none: the body passes
  // Compared only in the catch branch, so the rows that expect the body leave it at 0.
  int status = 0;
};

// A 500 passes like a 200 because SOAP 1.1 sends its faults with that status, so the body has to
// reach the caller. The error text takes the reason phrase from the status line itself, not from a
// fixed list: "403 Verboten hier" gives "Verboten hier (403)".
const std::vector<StatusCase> StatusCases = {
    {.statusLine = "HTTP/1.1 200 OK", .headers = {"Content-Type: text/xml"}},
    {.statusLine = "HTTP/1.1 500 Internal Server Error",
     .headers = {"Content-Type: text/xml; charset=utf-8"}},
    {.statusLine = "HTTP/1.1 404 Not Found",
     .headers = {"Content-Type: text/html"},
     .error = "Not Found (404)",
     .status = 404},
    // Without a Location there is nowhere to go (redirects: RedirectTest.cpp).
    {.statusLine = "HTTP/1.1 301 Moved Permanently",
     .error = "Moved Permanently (301)",
     .status = 301},
    {.statusLine = "HTTP/1.1 403 Verboten hier", .error = "Verboten hier (403)", .status = 403},
    // A reason phrase is ISO-8859-1: its bytes are shown as the characters they stand for.
    {.statusLine = "HTTP/1.1 404 Nicht gefunden \xFC",
     .error = "Nicht gefunden \xC3\xBC (404)",
     .status = 404},
};

}  // namespace

TEST_F(TransportTest, StatusRuleForPostAndGet) {
  for (const bool post : {true, false}) {
    for (const StatusCase& c : StatusCases) {
      // The body is the same in the rows that fail, so an empty response there shows that it was
      // withheld, not that it was missing.
      LoopbackServer server({{HttpAnswer(c.statusLine, c.headers, Fault)}});
      const std::string url = server.Url("/Authenticate.asmx");
      std::string response;
      try {
        if (post) {
          response = Post(url, "<e/>");
        } else {
          transport.SetURL(url);
          transport.FetchDocument(response);
        }
        // Reached only when nothing was thrown, so a row that expects an error fails here instead
        // of passing unnoticed.
        EXPECT_FALSE(c.error) << c.statusLine;
        EXPECT_EQ(response, Fault) << c.statusLine;
      } catch (const ESOAPHTTPException& e) {
        // Has to be an ASSERT: the next line dereferences the optional, which is empty for the
        // rows that should pass.
        ASSERT_TRUE(c.error) << c.statusLine << ": " << e.Message();
        EXPECT_EQ(e.Message(), *c.error + " - '" + url + "'");
        EXPECT_EQ(e.StatusCode(), c.status);
        EXPECT_EQ(response, "") << "no body is read";
      }
      // One request per call: neither an error status nor the 301 without a Location makes the
      // transport send again.
      EXPECT_EQ(server.Requests().size(), 1u);
    }
  }
}

TEST_F(TransportTest, StatusErrorComesBeforeTheBodyIsRead) {
  const std::string head = "HTTP/1.1 404 Not Found\r\nContent-Length: 100000\r\n\r\n";
  // Only 100 of the 100000 announced bytes are scripted, so the body can never be completed and
  // the call has to end on the status line alone.
  LoopbackServer server({{.bytes = head + std::string(100, 'x')}});
  std::string response;
  EXPECT_THROW(response = Post(server.Url("/"), "<e/>"), ESOAPHTTPException);
  EXPECT_EQ(response, "");
}

TEST_F(TransportTest, ContentTypeCheckOfPostAnswers) {
  struct Case {
    std::optional<std::string> contentType;
    bool refused = false;
  };
  // The refusal goes by the whole value: bare text/html is refused, but with a charset parameter
  // it passes. TEXT/PLAIN shows that letter case does not matter, and an absent header is
  // accepted.
  for (const Case& c :
       {Case{.contentType = "TEXT/PLAIN", .refused = true},
        Case{.contentType = "text/html", .refused = true},
        Case{.contentType = "text/html; charset=utf-8"}, Case{.contentType = std::nullopt},
        Case{.contentType = "application/soap+xml"}}) {
    const std::vector<std::string> headers =
        c.contentType ? std::vector<std::string>{"Content-Type: " + *c.contentType}
                      : std::vector<std::string>{};
    LoopbackServer server({{HttpAnswer("HTTP/1.1 200 OK", headers, "<ok/>")}});
    // Calls ExchangeRequest itself because Post hands the body back as its return value, which
    // would be lost when the check throws.
    transport.PrepareCall(TestAction, server.Url("/"));
    std::istringstream request("<e/>");
    std::string response;
    try {
      transport.ExchangeRequest(request, response);
      EXPECT_FALSE(c.refused) << *c.contentType;
      EXPECT_EQ(transport.ContentType(), c.contentType.value_or(""));
      EXPECT_EQ(transport.MimeBoundary(), "");
    } catch (const ESOAPHTTPException& e) {
      ASSERT_TRUE(c.refused) << e.Message();
      EXPECT_EQ(e.Message(), "Received content of invalid Content-Type setting: " + *c.contentType +
                                 " - SOAP expects \"text/xml\"");
      // The HTTP status was a good 200, so this exception carries 0 instead of a status code.
      EXPECT_EQ(e.StatusCode(), 0);
    }
    EXPECT_EQ(response, "<ok/>") << "the body is read before the check";
  }
}

TEST_F(TransportTest, FetchedDocumentsHaveNoContentTypeCheck) {
  // The same bare text/html that makes a POST fail above.
  LoopbackServer server({{HttpAnswer("HTTP/1.1 200 OK", {"Content-Type: text/html"}, "<d/>")}});
  transport.SetURL(server.Url("/"));
  std::string response;
  transport.FetchDocument(response);
  EXPECT_EQ(response, "<d/>");
}

TEST_F(TransportTest, ContentTypeIsKeptToAtMost255Bytes) {
  // The prefix is 12 bytes, so the value has 312; the first 255 are kept, which is the prefix and
  // 243 letters.
  const std::string longType = "text/xml; x=" + std::string(300, 'a');
  LoopbackServer server({{HttpAnswer("HTTP/1.1 200 OK", {"Content-Type: " + longType}, "<ok/>")}});
  Post(server.Url("/"), "<e/>");
  EXPECT_EQ(transport.ContentType(), longType.substr(0, 255));
}

TEST_F(TransportTest, MultipartAnswerGivesItsBoundary) {
  // The type is matched without regard to case, and the boundary ends at the semicolon before the
  // next parameter.
  LoopbackServer server({{HttpAnswer(
      "HTTP/1.1 200 OK", {"Content-Type: Multipart/Related; boundary=abc; type=\"text/xml\""},
      "--abc")}});
  Post(server.Url("/"), "<e/>");
  EXPECT_EQ(transport.MimeBoundary(), "abc");
}

TEST(MimeBoundaryOf, FollowsTheBoundaryRule) {
  // Only multipart/related counts, in either letter case, while the parameter name has to be lower
  // case. Quotes stay part of the boundary, and a semicolon directly after the equals sign is
  // taken into it instead of ending it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"multipart/related; boundary=abc; type=text/xml", "abc"},
      {"MULTIPART/RELATED; boundary=abc", "abc"},
      {"multipart/related; boundary=\"q b\"", "\"q b\""},
      {"multipart/related; boundary=;abc", ";abc"},
      {"multipart/related; BOUNDARY=abc", ""},
      {"multipart/related", ""},
      {"multipart/mixed; boundary=abc", ""},
      {"text/xml; boundary=abc", ""},
      {"", ""},
  };
  for (const auto& [contentType, boundary] : cases)
    EXPECT_EQ(MimeBoundaryOf(contentType), boundary) << contentType;
}
