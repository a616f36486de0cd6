// A 100 MiB answer through the proxy: read whole and delivered. The peak memory of the call is
// recorded as a multiple of the answer's size (no limit is asserted; it is a figure to watch).
// The server streams the answer from a 1 MiB piece, so it adds little to this process's peak.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "FaultServer.h"
#include "MessageOf.h"
#include "ProxyCall.h"
#include "wsdl/TStreamLoader.h"
#include "wsdl/TWSDLItems.h"

namespace {

constexpr std::size_t FieldSize = std::size_t{100} << 20;

// A line of /proc/self/status in KiB, such as "VmRSS:" or "VmHWM:".
long StatusKiB(const std::string& name) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(name)) return std::stol(line.substr(name.size()));
  return -1;
}

class LargeAnswer : public ProxyCall {};

TEST_F(LargeAnswer, HundredMebibytesAreReadAndDelivered) {
  const std::string envelope = PersonAnswer("FIELD");
  const std::size_t at = envelope.find("FIELD");
  FaultServer server({Streamed("HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\n",
                               envelope.substr(0, at), 'x', FieldSize, envelope.substr(at + 5))});
  Proxy(PublishedWsdl(server.Url("/")));
  const long before = StatusKiB("VmRSS:");
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
  std::unique_ptr<ResultInfo> result = Call();
  const long peak = StatusKiB("VmHWM:");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->UserName.size(), FieldSize);
  EXPECT_TRUE(std::all_of(result->UserName.begin(), result->UserName.end(),
                          [](char16_t c) { return c == u'x'; }));
  EXPECT_EQ(result->UserID, u"110");
  const double multiple =
      static_cast<double>(peak - before) * 1024 / static_cast<double>(FieldSize);
  RecordProperty("peak_multiple_of_answer", std::to_string(multiple));
  std::cout << "peak memory of the call: " << (peak - before) / 1024 << " MiB, " << multiple
            << " x the answer's size\n";
}

// A multipart answer of several MiB: its first part's body is cut out of it and read, the part
// after it left alone.
TEST_F(LargeAnswer, LargeMultipartAnswerIsCutAndRead) {
  const std::string envelope = PersonAnswer("FIELD");
  const std::size_t at = envelope.find("FIELD");
  const std::size_t size = std::size_t{3} << 20;
  FaultServer server({Streamed(
      "HTTP/1.1 200 OK\r\nContent-Type: multipart/related; type=\"text/xml\"; boundary=MIMEb\r\n",
      "--MIMEb\r\nContent-Type: text/xml\r\n\r\n" + envelope.substr(0, at), 'y', size,
      envelope.substr(at + 5) +
          "\r\n--MIMEb\r\nContent-Type: text/plain\r\n\r\n<a>\r\n--MIMEb--\r\n")});
  Proxy(PublishedWsdl(server.Url("/")));
  const std::unique_ptr<ResultInfo> result = Call();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->UserName, std::u16string(size, u'y'));
  EXPECT_EQ(result->UserID, u"110");
}

// What is read for an answer is bounded: a larger one ends the call with a message naming the
// limit, whether announced or streamed without end; one of exactly the limit is read.
TEST_F(LargeAnswer, AnswerOverTheLimitEndsTheCall) {
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\n";
  const std::string envelope = PersonAnswer();
  FaultServer server({Streamed(head, envelope, 'x', std::size_t{2} << 20, ""),
                      Endless(head, envelope), Answer(XmlAnswer(envelope)),
                      Answer(XmlAnswer(envelope))});
  THTTPReqResp& transport = Proxy(PublishedWsdl(server.Url("/"))).HTTPWebNode();
  transport.MaxAnswerSize = {std::uint64_t{1} << 20};
  const std::string refused =
      "Answer larger than the limit of 1 MiB - URL:" + server.Url("/Authenticate.asmx") +
      " - SOAPAction:" + SoapAction;
  EXPECT_EQ(Failure(), refused);
  EXPECT_EQ(Failure(), refused);
  transport.MaxAnswerSize = {envelope.size() - 1};
  EXPECT_TRUE(Failure().starts_with("Answer larger than the limit of " +
                                    std::to_string(envelope.size() - 1) + " bytes - URL:"));
  transport.MaxAnswerSize = {envelope.size()};
  EXPECT_TRUE(Call());
}

TEST(DocumentLimit, AFetchOrAFileOverTheLimitIsRefused) {
  FaultServer server({Endless("HTTP/1.1 200 OK\r\n", "<definitions>")});
  TStreamLoader loader;
  loader.MaxDocumentSize = {std::uint64_t{1} << 20};
  EXPECT_EQ(MessageOf([&] { loader.Load(server.Url("/a.wsdl")); }),
            "Answer larger than the limit of 1 MiB - URL:" + server.Url("/a.wsdl") +
                " - SOAPAction:\"\"");

  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) /
                                     ("document-limit-" + std::to_string(getpid()) + ".wsdl");
  std::ofstream(file) << "<definitions/>";
  loader.MaxDocumentSize = {14};
  EXPECT_EQ(loader.Load(file.string()), "<definitions/>");
  loader.MaxDocumentSize = {13};
  EXPECT_EQ(
      MessageOf([&] { loader.Load(file.string()); }),
      "Cannot open file \"" + file.string() + "\". The file is larger than the limit of 13 bytes");

  // Sparse: refused from its size, none of its 2 GiB read.
  std::filesystem::resize_file(file, std::uintmax_t{2} << 30);
  TWSDLItems wsdl(file.string());
  EXPECT_EQ(MessageOf([&] { wsdl.ActivateDocument(); }),
            "Unable to load WSDL File/Location: " + file.string() +
                ".  Error [Cannot open file \"" + file.string() +
                "\". The file is larger than the limit of 256 MiB]");
  std::filesystem::remove(file);
}

}  // namespace
