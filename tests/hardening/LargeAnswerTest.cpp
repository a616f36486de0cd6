// The largest answer the proxy takes, of the shapes that cost the reader most: read whole and
// delivered. The peak memory of the call is recorded as a multiple of the answer's size (no limit
// is asserted; it is a figure to watch). A larger answer is refused before it is read.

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

constexpr std::size_t AnswerLimit = std::size_t{16} << 20;

// A line of /proc/self/status in KiB, such as "VmRSS:" or "VmHWM:".
long StatusKiB(const std::string& name) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(name)) return std::stol(line.substr(name.size()));
  return -1;
}

// `answer` with `filler` repeated at `at` until the answer is `size` bytes long.
std::string Filled(const std::string& answer, const std::string& at, std::string_view filler,
                   std::size_t size) {
  const std::size_t room = size - (answer.size() - at.size());
  std::string fill;
  fill.reserve(room);
  while (fill.size() + filler.size() <= room) fill += filler;
  fill.append(room - fill.size(), ' ');
  std::string filled = answer;
  filled.replace(filled.find(at), at.size(), fill);
  return filled;
}

class LargeAnswer : public ProxyCall {
 protected:
  // The record of `answer`, read through the proxy; its peak memory recorded as `property`.
  std::unique_ptr<ResultInfo> CallMeasured(const std::string& answer, const char* property) {
    FaultServer server({Answer(XmlAnswer(answer))});
    Proxy(PublishedWsdl(server.Url("/")));
    const long before = StatusKiB("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    std::unique_ptr<ResultInfo> result = Call();
    const long peak = StatusKiB("VmHWM:");
    const double multiple =
        static_cast<double>(peak - before) * 1024 / static_cast<double>(answer.size());
    RecordProperty(property, std::to_string(multiple));
    std::cout << property << ": " << (peak - before) / 1024 << " MiB, " << multiple
              << " x the answer's size\n";
    return result;
  }
};

// Two fields of 8 MiB each (one text may hold at most 10 000 000 bytes, libxml2's limit).
TEST_F(LargeAnswer, AnswerOfTheLimitWithLongTextsIsReadAndDelivered) {
  const std::string half(AnswerLimit / 2 - 1024, 'x');
  const std::string answer = Filled(PersonAnswer("NAME", half), "NAME", "y", AnswerLimit);
  ASSERT_EQ(answer.size(), AnswerLimit);
  const std::unique_ptr<ResultInfo> result = CallMeasured(answer, "long_texts_peak_multiple");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->UserID, std::u16string(half.size(), u'x'));
  EXPECT_GT(result->UserName.size(), AnswerLimit / 2 - 4096);
  EXPECT_EQ(result->UserName.find_first_not_of(u'y'), std::u16string::npos);
}

// Four million empty elements inside a header entry that need not be understood: the markup
// whose tree costs the most per byte.
TEST_F(LargeAnswer, AnswerOfTheLimitWithManyElementsIsReadAndDelivered) {
  const std::string answer = Filled(
      Envelope("<soap:Header><h soap:mustUnderstand=\"0\">FILL</h></soap:Header>"
               "<soap:Body><UserAuthResponse xmlns=\"http://tempuri.org/\"><UserAuthResult>"
               "<Code>0</Code></UserAuthResult></UserAuthResponse></soap:Body>"),
      "FILL", "<a/>", AnswerLimit);
  ASSERT_EQ(answer.size(), AnswerLimit);
  const std::unique_ptr<ResultInfo> result = CallMeasured(answer, "elements_peak_multiple");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->Code, u"0");
}

// The same shape five times the limit is refused from its announced length, not read into a
// tree of gigabytes.
TEST_F(LargeAnswer, AnswerOverTheLimitIsRefusedWhateverItsShape) {
  const std::string answer = Filled(
      Envelope("<soap:Header><h soap:mustUnderstand=\"0\">FILL</h></soap:Header><soap:Body/>"),
      "FILL", "<a/>", 5 * AnswerLimit);
  FaultServer server({Answer(XmlAnswer(answer))});
  Proxy(PublishedWsdl(server.Url("/")));
  EXPECT_EQ(Failure(), "Answer larger than the limit of 16 MiB - URL:" +
                           server.Url("/Authenticate.asmx") + " - SOAPAction:" + SoapAction);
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
