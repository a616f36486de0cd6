#include "transport/HTTPAddress.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <memory>

#include "Errors.h"
#include "text/AsciiText.h"

namespace {

struct CurlUrlCleanup {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using CurlUrl = std::unique_ptr<CURLU, CurlUrlCleanup>;

// An address that is refused may not split where a valid one does: a password holding "/", "?"
// or "#" is still hidden, everything from the first ":" after the scheme to the last "@".
std::string RefusedUrlWithoutPassword(const std::string& url) {
  const std::size_t scheme = url.find("://");
  const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
  const std::size_t at = url.rfind('@');
  const std::size_t colon = url.find(':', start);
  if (at == std::string::npos || at < start || colon == std::string::npos || colon > at) return url;
  return url.substr(0, colon + 1) + "***" + url.substr(at);
}

[[noreturn]] void RaiseInvalid(const std::string& url) {
  throw ESOAPHTTPException("Invalid url '" + RefusedUrlWithoutPassword(url) +
                           "' - only supports 'http' and 'https' schemes");
}

// One part of a parsed URL; empty when the URL has none.
std::string Part(CURLU* url, CURLUPart which, unsigned int flags = 0) {
  char* text = nullptr;
  if (curl_url_get(url, which, &text, flags) != CURLUE_OK) return {};
  std::string part(text);
  curl_free(text);
  return part;
}

}  // namespace

bool HoldsLineBreak(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

HTTPAddress ParseHTTPAddress(const std::string& url) {
  if (HoldsLineBreak(url))
    throw ESOAPHTTPException("Invalid url '" + RefusedUrlWithoutPassword(url) +
                             "' - an address must not hold a carriage return or line feed");
  CurlUrl parsed(curl_url());
  if (!parsed ||
      curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    RaiseInvalid(url);
  HTTPAddress address;
  address.Scheme = Part(parsed.get(), CURLUPART_SCHEME);
  if (address.Scheme != "http" && address.Scheme != "https") RaiseInvalid(url);
  address.Host = Part(parsed.get(), CURLUPART_HOST);
  const std::string port = Part(parsed.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (std::from_chars(port.data(), port.data() + port.size(), address.Port).ec != std::errc())
    RaiseInvalid(url);
  address.Object = Part(parsed.get(), CURLUPART_PATH);
  const std::string query = Part(parsed.get(), CURLUPART_QUERY);
  if (!query.empty()) address.Object += "?" + query;
  curl_url_set(parsed.get(), CURLUPART_USER, nullptr, 0);
  curl_url_set(parsed.get(), CURLUPART_PASSWORD, nullptr, 0);
  curl_url_set(parsed.get(), CURLUPART_FRAGMENT, nullptr, 0);
  address.Target = Part(parsed.get(), CURLUPART_URL);
  return address;
}

std::string OriginOf(const HTTPAddress& address) {
  std::string host = address.Host;
  std::transform(host.begin(), host.end(), host.begin(), AsciiLower);
  return address.Scheme + "://" + host + ":" + std::to_string(address.Port);
}

std::string WithoutPassword(const std::string& url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  const std::size_t start = scheme + 3;
  const std::size_t end = std::min(url.find_first_of("/?#", start), url.size());
  const std::size_t at = url.rfind('@', end - 1);
  if (at == std::string::npos || at < start) return url;
  const std::size_t colon = url.find(':', start);
  if (colon == std::string::npos || colon > at) return url;
  return url.substr(0, colon + 1) + "***" + url.substr(at);
}
