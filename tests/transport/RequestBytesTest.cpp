// What the transport puts on the wire: the exact request bytes, the body in one piece or in
// pieces, and the requests it refuses to send.

#include <gtest/gtest.h>

#include <algorithm>
#include <istream>
#include <numeric>
#include <sstream>
#include <vector>

#include "ErrorOf.h"
#include "Errors.h"
#include "TransportTest.h"

namespace {

// A request stream that records the size of every read, and may claim to be longer than it is.
class RecordingBuffer : public std::stringbuf {
 public:
  explicit RecordingBuffer(const std::string& text, std::streamoff claimedSize = -1)
      : std::stringbuf(text, std::ios::in), claimedSize_(claimedSize) {}
  std::vector<std::streamsize> reads;

 protected:
  std::streamsize xsgetn(char* s, std::streamsize n) override {
    reads.push_back(n);
    return std::stringbuf::xsgetn(s, n);
  }
  pos_type seekoff(off_type off, std::ios::seekdir way, std::ios::openmode which) override {
    if (claimedSize_ < 0) return std::stringbuf::seekoff(off, way, which);
    if (way == std::ios::end) atEnd_ = true;
    if (way == std::ios::beg) atEnd_ = false;
    if (atEnd_) return pos_type(claimedSize_);
    return std::stringbuf::seekoff(off, way, which);
  }

 private:
  std::streamoff claimedSize_;
  bool atEnd_ = false;
};

std::string HostLine(const LoopbackServer& server) {
  return "Host: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n";
}

}  // namespace

TEST_F(TransportTest, PostSendsExactlyItsHeaderLinesAndBody) {
  LoopbackServer server({{XmlAnswer("<ok/>")}});
  EXPECT_EQ(Post(server.Url("/Authenticate.asmx"), "<e/>"), "<ok/>");
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].bytes, "POST /Authenticate.asmx HTTP/1.1\r\n" + HostLine(server) +
                                            "User-Agent: Desktop SOAP 1.2\r\n"
                                            "SOAPAction: \"http://tempuri.org/UserAuth\"\r\n"
                                            "Content-Type: text/xml; charset=\"utf-8\"\r\n"
                                            "Content-Length: 4\r\n"
                                            "\r\n"
                                            "<e/>");
}

TEST_F(TransportTest, GetSendsExactlyItsHeaderLinesAndNoBody) {
  LoopbackServer server({{XmlAnswer("<definitions/>")}});
  transport.SetURL(server.Url("/Authenticate.asmx?wsdl"));
  std::string response = "kept:";
  transport.FetchDocument(response);
  EXPECT_EQ(response, "kept:<definitions/>");
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].bytes, "GET /Authenticate.asmx?wsdl HTTP/1.1\r\n" +
                                            HostLine(server) +
                                            "User-Agent: Desktop SOAP 1.2\r\n"
                                            "Accept: */*\r\n"
                                            "\r\n");
}

TEST_F(TransportTest, CredentialsWrittenInTheUrlAreNeverSent) {
  LoopbackServer server({{XmlAnswer("<ok/>")}, {XmlAnswer("<ok/>")}});
  const std::string url =
      "http://someone:secret@127.0.0.1:" + std::to_string(server.Port()) + "/Authenticate.asmx";
  Post(url, "<e/>");
  transport.SetURL(url);
  std::string response;
  transport.FetchDocument(response);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  for (const ReceivedRequest& request : requests) {
    EXPECT_EQ(request.bytes.find("someone"), std::string::npos) << request.bytes;
    EXPECT_EQ(request.bytes.find("Authorization"), std::string::npos) << request.bytes;
  }
  // Nor shown: a failure's message carries the address with its password hidden.
  const std::string refused =
      "http://someone:secret@127.0.0.1:" + std::to_string(UnusedLoopbackPort()) +
      "/Authenticate.asmx";
  const auto error = ErrorOf<ESOAPHTTPException>([&] { Post(refused, "<e/>"); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Message().find("secret"), std::string::npos) << error->Message();
  EXPECT_NE(error->Message().find(" - URL:http://someone:***@127.0.0.1:"), std::string::npos)
      << error->Message();
}

// The stream is read in one piece up to the single-send limit and in pieces of at most that
// size above it (as large as libcurl's buffer has room for: libcurl 8 fills what the header block
// left of it first); the Content-Length is always the whole body's and nothing is chunked.
TEST_F(TransportTest, BodyIsReadInPiecesOfAtMostTheSingleSendLimit) {
  for (const std::size_t size : {std::size_t{32768}, std::size_t{32769}, std::size_t{100000}}) {
    const std::size_t atLeast = (size + 32767) / 32768;
    LoopbackServer server({{XmlAnswer("<ok/>")}});
    std::string body(size, 'x');
    body.front() = '<';
    body.back() = '>';
    RecordingBuffer buffer(body);
    std::istream request(&buffer);
    std::string response;
    transport.PrepareCall(TestAction, server.Url("/Authenticate.asmx"));
    transport.ExchangeRequest(request, response);
    EXPECT_GE(buffer.reads.size(), atLeast) << size;
    if (size == 32768) {
      EXPECT_EQ(buffer.reads.size(), 1u);
    }
    EXPECT_TRUE(std::ranges::all_of(buffer.reads, [](std::streamsize n) {
      return n > 0 && n <= 32768;
    })) << size;
    EXPECT_EQ(std::accumulate(buffer.reads.begin(), buffer.reads.end(), std::streamsize{0}),
              static_cast<std::streamsize>(size));
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string bytes = server.Requests()[0].bytes;
    EXPECT_NE(bytes.find("\r\nContent-Length: " + std::to_string(size) + "\r\n"), std::string::npos)
        << size;
    EXPECT_EQ(bytes.find("Transfer-Encoding"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - size), body);
  }
}

TEST_F(TransportTest, StreamThatRunsDryEarlyIsRefused) {
  LoopbackServer server({{XmlAnswer("<ok/>")}});
  RecordingBuffer buffer(std::string(40000, 'x'), 70000);
  std::istream request(&buffer);
  std::string response;
  transport.PrepareCall(TestAction, server.Url("/Authenticate.asmx"));
  const auto error =
      ErrorOf<ESOAPHTTPException>([&] { transport.ExchangeRequest(request, response); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Message(), "Invalid HTTP Request: Length is 0");
  EXPECT_EQ(error->StatusCode(), 0);
}

// A WSDL document can carry line breaks as character references; none reaches a header.
TEST_F(TransportTest, LineBreaksInActionOrAddressAreRefusedBeforeSending) {
  LoopbackServer server({{XmlAnswer("<ok/>")}});
  std::istringstream request("<e/>");
  std::string response;
  transport.PrepareCall("urn:a\r\nX-Injected: 1", server.Url("/Authenticate.asmx"));
  const auto error =
      ErrorOf<ESOAPHTTPException>([&] { transport.ExchangeRequest(request, response); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Message(),
            "Invalid SOAPAction 'urn:a\r\nX-Injected: 1' - a SOAPAction must not hold a "
            "carriage return or line feed");
  EXPECT_THROW(transport.PrepareCall(TestAction, server.Url("/a\nX-Injected: 1")),
               ESOAPHTTPException);
  EXPECT_THROW(transport.SetURL(server.Url("/a\rb")), ESOAPHTTPException);
  EXPECT_EQ(server.Connections(), 0);
}

TEST_F(TransportTest, ProxyFromTheEnvironmentSeesTheAbsoluteUri) {
  LoopbackServer proxy({{XmlAnswer("<ok/>")}});
  SetEnvironment("http_proxy", proxy.Url("").c_str());
  UnsetEnvironment("no_proxy");
  UnsetEnvironment("NO_PROXY");
  EXPECT_EQ(Post("http://authenticate.example/Authenticate.asmx", "<e/>"), "<ok/>");
  UnsetEnvironment("http_proxy");
  ASSERT_EQ(proxy.Requests().size(), 1u);
  EXPECT_TRUE(proxy.Requests()[0].bytes.starts_with(
      "POST http://authenticate.example/Authenticate.asmx HTTP/1.1\r\n"
      "Host: authenticate.example\r\n"))
      << proxy.Requests()[0].bytes;
}
