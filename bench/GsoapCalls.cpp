// The gSOAP peer: the client Debian's gsoap generates from the recorded WSDL (wsdl2h, then
// soapcpp2 at build time), calling the same server on a kept connection, its texts UTF-8.
//
//   gsoap_calls loop URL N      N warm calls: wall, CPU, peak RSS

#include <cstdio>
#include <string>

#include "AuthenticateSoap.nsmap"
#include "Figures.h"
#include "soapAuthenticateSoapProxy.h"

namespace {

constexpr int WarmUpCalls = 100;

// One call; false when the answer is not the expected record.
bool Call(AuthenticateSoapProxy& proxy) {
  std::string authId = "10001";
  _tempuri__UserAuth request;
  request.AuthID = &authId;
  _tempuri__UserAuthResponse response;
  const bool good = proxy.UserAuth(&request, response) == SOAP_OK && response.UserAuthResult &&
                    response.UserAuthResult->Code && *response.UserAuthResult->Code == "0";
  proxy.destroy();
  return good;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4 || std::string(argv[1]) != "loop") {
    std::fputs("usage: gsoap_calls loop URL N\n", stderr);
    return 2;
  }
  AuthenticateSoapProxy proxy(argv[2], SOAP_IO_KEEPALIVE | SOAP_C_UTFSTRING);
  return bench::TimedLoop(WarmUpCalls, std::stol(argv[3]), [&](long count) {
    for (long i = 0; i < count; ++i)
      if (!Call(proxy)) return false;
    return true;
  });
}
