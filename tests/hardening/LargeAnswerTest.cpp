// A 100 MiB answer through the proxy: read whole and delivered. The peak memory of the call is
// recorded as a multiple of the answer's size (no limit is asserted; it is a figure to watch).
// The server streams the answer from a 1 MiB piece, so it adds little to this process's peak.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>

#include "FaultServer.h"
#include "ProxyCall.h"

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

}  // namespace
