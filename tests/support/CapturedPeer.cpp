/*
 * Loads recorded answers from disk and can point the recorded WSDL at another server.
 */
#include "CapturedPeer.h"

#include <fstream>
#include <iterator>

std::string CapturedBody(std::string_view name) {
  std::ifstream in(AUTHTEST_SUPPORT_DIR "/../peer/captured/" + std::string(name) + ".xml",
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string CapturedWsdlFor(const std::string& base) {
  std::string wsdl = CapturedBody("wsdl");
  // Ends with a slash, so `base` needs one too, or host and path run together.
  const std::string recorded = "http://127.0.0.1:39681/";
  for (size_t at; (at = wsdl.find(recorded)) != std::string::npos;)
    wsdl.replace(at, recorded.size(), base);
  return wsdl;
}
