// Faults of the network and of the server during whole calls through the proxy: each ends in its
// message, and the next call works. An exchange that fails closes the session, so the next call
// comes on a new connection; an answer that arrived whole but cannot be read leaves the session
// open, and the next call reuses it.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

#include "FaultServer.h"
#include "LoopbackServer.h"
#include "LoopbackSocket.h"
#include "ProxyCall.h"

namespace {

using Expectation = std::function<void(const std::string& message, const std::string& url)>;

// The transport error: libcurl's text first, then the address and the SOAP action.
Expectation TransportError(const std::string& text) {
  return [text](const std::string& message, const std::string& url) {
    EXPECT_TRUE(message.starts_with(text)) << message;
    EXPECT_TRUE(message.ends_with(" - URL:" + url + " - SOAPAction:" + SoapAction)) << message;
  };
}

// The status error: the reason and the status, then the address.
Expectation StatusError(const std::string& start) {
  return [start](const std::string& message, const std::string& url) {
    EXPECT_EQ(message, start + " - '" + url + "'");
  };
}

Expectation Exactly(const std::string& text) {
  return [text](const std::string& message, const std::string&) { EXPECT_EQ(message, text); };
}

std::string ServerError(const std::string& contentType, const std::string& body) {
  return HttpAnswer("HTTP/1.1 500 Internal Server Error", {"Content-Type: " + contentType}, body);
}

const std::string MultipartHead =
    "HTTP/1.1 200 OK\r\nContent-Type: multipart/related; type=\"text/xml\"; boundary=MIMEb\r\n";

// Writes `bytes`, then closes the connection as a server that ends it does.
FaultServer::Reply WriteThenClose(std::string bytes) {
  return [bytes](FaultServer&, int fd) {
    WriteAll(fd, bytes);
    return false;
  };
}

struct Fault {
  const char* name;
  FaultServer::Reply reply;
  Expectation expected;
  int connections;  // after the next call
};

class FaultCall : public ProxyCall {
 protected:
  // Runs the fault, then a call that must succeed.
  void Run(const Fault& fault) {
    SCOPED_TRACE(fault.name);
    FaultServer server({fault.reply, Answer(XmlAnswer(PersonAnswer()))});
    Proxy(PublishedWsdl(server.Url("/"))).HTTPWebNode().IdleTimeout = IdleTimeout;
    fault.expected(Failure(), server.Url("/Authenticate.asmx"));
    const auto result = Call();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->UserName, u"Zhang");
    EXPECT_EQ(server.Connections(), fault.connections);
    EXPECT_EQ(server.Requests().size(), 2u);
  }

  std::chrono::milliseconds IdleTimeout{20000};
};

TEST_F(FaultCall, ExchangeFailuresCloseTheSession) {
  const std::string envelope = PersonAnswer();
  const Fault faults[] = {
      {.name = "reset in the middle of the answer",
       .reply = ResetAfter(XmlAnswer(envelope).substr(0, XmlAnswer(envelope).size() / 2)),
       .expected = TransportError("Recv failure: "),  // then the system's text for a reset
       .connections = 2},
      {.name = "closed before any answer",
       .reply = CloseUnanswered(),
       .expected = TransportError("Empty reply from server"),
       .connections = 2},
      {.name = "closed inside the header block",
       .reply = WriteThenClose("HTTP/1.1 404 Not Found\r\nContent-Ty"),
       .expected = TransportError("The connection closed before the answer's header was complete"),
       .connections = 2},
      {.name = "header line over libcurl's limit",
       .reply = Answer("HTTP/1.1 200 OK\r\nX-Long: " + std::string(110 * 1024, 'x') + "\r\n\r\n"),
       .expected = TransportError("A header line of the answer is longer than 102400 bytes"),
       .connections = 2},
      {.name = "status line without a reason phrase",
       .reply = Answer("HTTP/1.1 404\r\nContent-Length: 0\r\n\r\n"),
       .expected = StatusError("Not Found (404)"),
       .connections = 2},
      {.name = "status without a reason phrase or a standard one",
       .reply = Answer("HTTP/1.1 599 \r\nContent-Length: 0\r\n\r\n"),
       .expected = StatusError("(599)"),
       .connections = 2},
      {.name = "HTML error page as 500",
       .reply = Answer(ServerError("text/html", "<html><body>Server Error</body></html>")),
       .expected = Exactly("Received content of invalid Content-Type setting: text/html - SOAP "
                           "expects \"text/xml\""),
       .connections = 2},
  };
  for (const Fault& fault : faults) Run(fault);
}

TEST_F(FaultCall, UnreadableAnswersKeepTheSession) {
  const std::string part = "--MIMEb\r\nContent-Type: text/xml\r\n\r\n" + PersonAnswer();
  const Fault faults[] = {
      {.name = "truncated multipart answer",
       .reply = Answer(MultipartHead + "Content-Length: " + std::to_string(part.size()) +
                       "\r\n\r\n" + part),
       .expected = Exactly("Error reading from Mime Request Stream"),
       .connections = 1},
      {.name = "200 with an empty body",
       .reply = Answer(XmlAnswer("")),
       .expected = Exactly("Document is empty\r\nLine: 1\r\n"),
       .connections = 1},
      {.name = "HTML error page as 500 with a charset",
       .reply = Answer(
           ServerError("text/html; charset=utf-8", "<html><body>Server Error<br></body></html>")),
       .expected =
           [](const std::string& message, const std::string&) {
             EXPECT_TRUE(
                 message.ends_with("\r\nLine: 1\r\n<html><body>Server Error<br></body></htm"))
                 << message;
           },
       .connections = 1},
  };
  for (const Fault& fault : faults) Run(fault);
}

TEST_F(FaultCall, ServerThatNeverAnswersEndsByTheIdleTimeout) {
  IdleTimeout = std::chrono::milliseconds(1000);
  Run({.name = "accepted and never answered",
       .reply = NeverAnswer(),
       .expected = TransportError("Operation timed out: no data moved for 1000 milliseconds"),
       .connections = 2});
}

// Drips of one byte every 300 ms, for longer in all than the idle limit of 1500 ms: the exchange
// stays alive while they come and ends by the idle rule only once they stop.
constexpr std::chrono::milliseconds DripInterval{300};
constexpr int Drips = 8;  // 2.4 s of drips

TEST_F(FaultCall, SlowDripEndsOnlyAfterItStops) {
  IdleTimeout = std::chrono::milliseconds(1500);
  std::atomic<int> delivered{0};
  const std::string envelope = PersonAnswer();
  const std::string head =
      "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\n"
      "Content-Length: " +
      std::to_string(envelope.size()) + "\r\n\r\n";
  Run({.name = "slow drip",
       .reply = Drip(head, envelope.substr(0, Drips), DripInterval, delivered),
       .expected = TransportError("Operation timed out: no data moved for 1500 milliseconds"),
       .connections = 2});
  EXPECT_EQ(delivered, Drips) << "the exchange gave up while bytes were still coming";
}

// Header lines count as movement as the body's bytes do: lines that come by drips, each whole
// within the idle limit, keep the exchange alive until they stop.
TEST_F(FaultCall, HeaderDripEndsOnlyAfterItStops) {
  IdleTimeout = std::chrono::milliseconds(1500);
  std::atomic<int> delivered{0};
  static_assert(Drips == 8, "two header lines of four bytes");
  Run({.name = "header drip",
       .reply = Drip("HTTP/1.1 200 OK\r\n", "X:a\nX:b\n", DripInterval, delivered),
       .expected = TransportError("Operation timed out: no data moved for 1500 milliseconds"),
       .connections = 2});
  EXPECT_EQ(delivered, Drips) << "the exchange gave up while bytes were still coming";
}

TEST_F(FaultCall, RefusedConnectionThenAServerOnThatPort) {
  const unsigned short port = UnusedLoopbackPort();
  const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
  Proxy(PublishedWsdl(base));
  TransportError("Failed to connect to 127.0.0.1 port " + std::to_string(port))(
      Failure(), base + "Authenticate.asmx");
  FaultServer server({Answer(XmlAnswer(PersonAnswer()))}, port);
  const auto result = Call();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->UserID, u"110");
}

}  // namespace
