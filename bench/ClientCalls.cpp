// The client's calls as the window makes them: UserAuth through THTTPRIO configured from a WSDL.
//
//   client_calls request FILE          writes the request bytes of AuthID "10001" to FILE
//   client_calls first WSDL            loads the WSDL and makes one call
//   client_calls loop WSDL N           N warm calls: wall, CPU, peak RSS
//   client_calls memory WSDL N         N calls, resident memory sampled ten times on the way
//   client_calls big WSDL MIB          one call with an AuthID of MIB MiB: peak RSS

#include <cstdio>
#include <fstream>
#include <string>

#include "Authenticate.h"
#include "Figures.h"
#include "soap/THTTPRIO.h"

namespace {

const std::u16string AuthID = u"10001";
constexpr int WarmUpCalls = 100;

// One call; false when the answer is not the expected record.
bool Call(THTTPRIO& rio, const std::u16string& authId) {
  const auto result = rio.QueryInterface(IID_AuthenticateSoap).UserAuth(authId);
  return result && result->Code == u"0";
}

bool Calls(THTTPRIO& rio, long count) {
  for (long i = 0; i < count; ++i)
    if (!Call(rio, AuthID)) return false;
  return true;
}

int WriteRequest(const char* file) {
  std::ofstream(file, std::ios::binary)
      << TOPToSoapDomConvert().BuildRequest(AuthID, DefaultTargetNamespace);
  return 0;
}

int Loop(THTTPRIO& rio, long count) {
  return bench::TimedLoop(WarmUpCalls, count, [&](long n) { return Calls(rio, n); });
}

int Memory(THTTPRIO& rio, long count) {
  if (!Calls(rio, WarmUpCalls)) return 1;
  const long start = bench::CurrentRssKiB();
  long highest = start;
  constexpr long Samples = 10;
  for (long sample = 0; sample < Samples; ++sample) {
    if (!Calls(rio, count / Samples)) return 1;
    highest = std::max(highest, bench::CurrentRssKiB());
  }
  bench::PrintFigures({{"calls", double(count)},
                       {"rss_start_kib", double(start)},
                       {"rss_end_kib", double(bench::CurrentRssKiB())},
                       {"rss_max_kib", double(highest)}});
  return 0;
}

// What the call adds above the caller's own text: the peak from the resident memory just before.
int Big(THTTPRIO& rio, long mebibytes) {
  if (!Call(rio, AuthID)) return 1;
  const std::u16string authId(static_cast<size_t>(mebibytes) << 20, u'7');
  const long before = bench::CurrentRssKiB();
  bench::ResetPeakRss();
  const bench::Stopwatch watch;
  if (!Call(rio, authId)) return 1;
  bench::PrintFigures({{"authid_mib", double(mebibytes)},
                       {"wall_ms", watch.WallMs()},
                       {"rss_before_kib", double(before)},
                       {"peak_rss_kib", double(bench::PeakRssKiB())}});
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "request" && argc == 3) return WriteRequest(argv[2]);
  if (argc < 3) {
    std::fputs(
        "usage: client_calls request FILE | first WSDL | loop|memory WSDL N | big WSDL MIB\n",
        stderr);
    return 2;
  }
  try {
    RegisterAuthenticateSoap(std::string(DefaultTargetNamespace));
    THTTPRIO rio;
    ConfigureAuthenticateProxy(rio, argv[2]);
    const long count = argc > 3 ? std::stol(argv[3]) : 1;
    if (mode == "first") return Call(rio, AuthID) ? 0 : 1;
    if (mode == "loop") return Loop(rio, count);
    if (mode == "memory") return Memory(rio, count);
    if (mode == "big") return Big(rio, count);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "client_calls: %s\n", error.what());
    return 1;
  }
  return 2;
}
