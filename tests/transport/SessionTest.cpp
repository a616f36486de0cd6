// Sessions and failures: connection reuse, a new session after an error, the transport error,
// time-outs and the interactive error handler.

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <utility>

#include "ErrorOf.h"
#include "Errors.h"
#include "TransportTest.h"

namespace {

std::string RefusedUrl() {
  return "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/Authenticate.asmx";
}

}  // namespace

TEST_F(TransportTest, SuccessfulCallsShareOneConnection) {
  LoopbackServer server({{XmlAnswer("<a/>")}, {XmlAnswer("<b/>")}});
  EXPECT_EQ(Post(server.Url("/"), "<e/>"), "<a/>");
  EXPECT_EQ(Post(server.Url("/"), "<e/>"), "<b/>");
  EXPECT_EQ(server.Connections(), 1);
}

// A setting changed between calls takes effect at the next call, on a session opened anew.
TEST_F(TransportTest, ASettingChangedBetweenCallsTakesEffectAtTheNext) {
  LoopbackServer server({{XmlAnswer("<a/>")}, {XmlAnswer("<b/>")}, {XmlAnswer("<c/>")}});
  EXPECT_EQ(Post(server.Url("/"), "<e/>"), "<a/>");
  transport.Agent = "Other agent";
  EXPECT_EQ(Post(server.Url("/"), "<e/>"), "<b/>");
  EXPECT_EQ(Post(server.Url("/"), "<e/>"), "<c/>");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_NE(requests[1].bytes.find("\r\nUser-Agent: Other agent\r\n"), std::string::npos);
  EXPECT_EQ(requests[1].connection, 2);
  EXPECT_EQ(requests[2].connection, 2) << "an unchanged setting keeps the session";
}

TEST_F(TransportTest, CallAfterAFailureOpensANewConnection) {
  LoopbackServer server({{XmlAnswer("<ok/>")},
                         {HttpAnswer("HTTP/1.1 404 Not Found", {}, "gone")},
                         {XmlAnswer("<again/>")}});
  Post(server.Url("/"), "<e/>");
  EXPECT_THROW(Post(server.Url("/"), "<e/>"), ESOAPHTTPException);
  EXPECT_EQ(Post(server.Url("/"), "<e/>"), "<again/>");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].connection, 1);
  EXPECT_EQ(requests[2].connection, 2);
}

// Such a peer closes the connection after an HTTP/1.0 request unless it asks to keep it.
TEST_F(TransportTest, HttpOneZeroKeepAlivePeerKeepsOneConnection) {
  const std::string answer = HttpAnswer(
      "HTTP/1.0 200 OK",
      {"Connection: keep-alive", "Keep-Alive: timeout=15, max=100", "Content-Type: text/xml"},
      "<ok/>");
  LoopbackServer server({{answer}, {answer}, {answer}});
  for (int call = 0; call < 3; ++call) EXPECT_EQ(Post(server.Url("/"), "<e/>"), "<ok/>");
  EXPECT_EQ(server.Connections(), 1);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].bytes.find("Connection:"), std::string::npos) << requests[0].bytes;
  EXPECT_NE(requests[2].bytes.find("\r\nConnection: keep-alive\r\n"), std::string::npos)
      << requests[2].bytes;
}

TEST_F(TransportTest, EveryFetchHasASessionOfItsOwn) {
  LoopbackServer server({{XmlAnswer("<ok/>")}, {XmlAnswer("<ok/>")}});
  transport.SetURL(server.Url("/Authenticate.asmx?wsdl"));
  for (int fetch = 0; fetch < 2; ++fetch) {
    std::string response;
    transport.FetchDocument(response);
  }
  EXPECT_EQ(server.Connections(), 2);
}

TEST_F(TransportTest, FetchWithoutAddressIsRefused) {
  std::string response;
  const auto error = ErrorOf<ESOAPHTTPException>([&] { transport.FetchDocument(response); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Message(), "No URL was specified for 'GET'");
}

// libcurl's text for the failure, the whole address and the action; a fetch has no action.
TEST_F(TransportTest, RefusedConnectionRaisesTheTransportError) {
  const std::string url = RefusedUrl();
  const std::string suffix = " - URL:" + url + " - SOAPAction:";
  const auto posted = ErrorOf<ESOAPHTTPException>([&] { Post(url, "<e/>"); });
  ASSERT_TRUE(posted);
  EXPECT_TRUE(posted->Message().starts_with("Failed to connect to 127.0.0.1")) << posted->Message();
  EXPECT_TRUE(posted->Message().ends_with(suffix + TestAction)) << posted->Message();
  EXPECT_EQ(posted->StatusCode(), 0);
  THTTPReqResp fetcher;
  fetcher.SetURL(url);
  std::string response;
  const auto fetched = ErrorOf<ESOAPHTTPException>([&] { fetcher.FetchDocument(response); });
  ASSERT_TRUE(fetched);
  EXPECT_TRUE(fetched->Message().ends_with(suffix + "\"\"")) << fetched->Message();
}

TEST_F(TransportTest, AnswerCutShortRaisesTheTransportError) {
  LoopbackServer server(
      {{.bytes = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n<partial", .closeAfter = true}});
  const auto error = ErrorOf<ESOAPHTTPException>([&] { Post(server.Url("/"), "<e/>"); });
  ASSERT_TRUE(error);
  EXPECT_TRUE(
      error->Message().ends_with(" - URL:" + server.Url("/") + " - SOAPAction:" + TestAction))
      << error->Message();
}

TEST_F(TransportTest, ServerThatNeverAnswersEndsAfterTheIdleTimeout) {
  LoopbackServer server({{.neverAnswer = true}, {XmlAnswer("<ok/>")}});
  transport.IdleTimeout = std::chrono::milliseconds(1000);
  const auto error = ErrorOf<ESOAPHTTPException>([&] { Post(server.Url("/"), "<e/>"); });
  ASSERT_TRUE(error);
  EXPECT_TRUE(
      error->Message().starts_with("Operation timed out: no data moved for 1000 milliseconds"))
      << error->Message();
  EXPECT_EQ(Post(server.Url("/"), "<e/>"), "<ok/>");
  EXPECT_EQ(server.Connections(), 2);
}

TEST_F(TransportTest, InvalidAddressLeavesTheSessionAlone) {
  LoopbackServer server({{XmlAnswer("<ok/>")}, {XmlAnswer("<ok/>")}});
  Post(server.Url("/"), "<e/>");
  const auto error = ErrorOf<ESOAPHTTPException>(
      [&] { transport.PrepareCall(TestAction, "ftp://127.0.0.1/Authenticate.asmx"); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Message(),
            "Invalid url 'ftp://127.0.0.1/Authenticate.asmx' - only supports 'http' and "
            "'https' schemes");
  Post(server.Url("/"), "<e/>");
  EXPECT_EQ(server.Connections(), 1);
}

TEST_F(TransportTest, HandlerAfterASendCanCancelOrSendAgain) {
  LoopbackServer server(
      {{XmlAnswer("<first/>")}, {XmlAnswer("<second/>")}, {XmlAnswer("<third/>")}});
  std::vector<long> statuses;
  THandlerAnswer next = THandlerAnswer::SendAgain;
  transport.ErrorHandler = [&](const THandlerContext& context) {
    EXPECT_EQ(context.ErrorCode, 0);
    statuses.push_back(context.StatusCode);
    return std::exchange(next, THandlerAnswer::GoOn);
  };
  EXPECT_EQ(Post(server.Url("/"), "<e/>"), "<second/>");
  EXPECT_EQ(statuses, (std::vector<long>{200, 200}));
  next = THandlerAnswer::Cancelled;
  EXPECT_THROW(Post(server.Url("/"), "<e/>"), EAbort);
  EXPECT_EQ(server.Requests().size(), 3u);
}

TEST_F(TransportTest, HandlerHearsOfAFailedFetch) {
  const std::string url = RefusedUrl();
  transport.SetURL(url);
  std::vector<int> codes;
  std::vector<THandlerAnswer> answers = {THandlerAnswer::Cancelled, THandlerAnswer::GoOn,
                                         THandlerAnswer::SendAgain};
  transport.ErrorHandler = [&](const THandlerContext& context) {
    codes.push_back(context.ErrorCode);
    const THandlerAnswer answer = answers.back();
    answers.pop_back();
    return answer;
  };
  std::string response;
  EXPECT_THROW(transport.FetchDocument(response), ESOAPHTTPException);
  EXPECT_EQ(codes, (std::vector<int>{CURLE_COULDNT_CONNECT, CURLE_COULDNT_CONNECT}));
  EXPECT_THROW(transport.FetchDocument(response), EAbort);
}

TEST_F(TransportTest, HandlerIsNotAskedAfterASuccessfulFetch) {
  LoopbackServer server({{XmlAnswer("<ok/>")}, {XmlAnswer("<ok/>")}});
  int asked = 0;
  transport.ErrorHandler = [&](const THandlerContext&) {
    ++asked;
    return THandlerAnswer::Cancelled;
  };
  EXPECT_THROW(Post(server.Url("/"), "<e/>"), EAbort);
  transport.SetURL(server.Url("/"));
  std::string response;
  transport.FetchDocument(response);
  EXPECT_EQ(response, "<ok/>");
  EXPECT_EQ(asked, 1);
}

TEST_F(TransportTest, HandlerCanCancelBetweenPiecesOfALargeBody) {
  LoopbackServer server({{XmlAnswer("<ok/>")}});
  int pieces = 0;
  transport.ErrorHandler = [&](const THandlerContext&) {
    return ++pieces == 2 ? THandlerAnswer::Cancelled : THandlerAnswer::SendAgain;
  };
  EXPECT_THROW(Post(server.Url("/"), std::string(100000, 'x')), EAbort);
  EXPECT_EQ(pieces, 2) << "SendAgain goes on with the next piece";
}

TEST_F(TransportTest, AnIdleTimeOfZeroSetsNoLimit) {
  LoopbackServer server({{.bytes = XmlAnswer("<ok/>"), .delay = std::chrono::milliseconds(300)}});
  transport.IdleTimeout = std::chrono::milliseconds(0);
  EXPECT_EQ(Post(server.Url("/"), "<e/>"), "<ok/>");
}
