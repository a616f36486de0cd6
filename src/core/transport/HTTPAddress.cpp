#include "transport/HTTPAddress.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <memory>

#include "Errors.h"
#include "text/AsciiText.h"
#include "transport/CurlHandles.h"

namespace {

[[noreturn]] void RaiseInvalid(const std::string& url) {
  throw ESOAPHTTPException("Invalid url '" + WithoutPassword(url) +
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
  return std::ranges::any_of(text, [](char c) { return c == '\r' || c == '\n'; });
}

HTTPAddress ParseHTTPAddress(const std::string& url) {
  if (HoldsLineBreak(url))
    throw ESOAPHTTPException("Invalid url '" + WithoutPassword(url) +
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

std::string ResolvedLocation(const std::string& base, const std::string& location) {
  CurlUrl url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
      curl_url_set(url.get(), CURLUPART_URL, location.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
          CURLUE_OK)
    return {};
  curl_url_set(url.get(), CURLUPART_FRAGMENT, nullptr, 0);
  return Part(url.get(), CURLUPART_URL);
}

std::string OriginOf(const HTTPAddress& address) {
  std::string host = address.Host;
  std::transform(host.begin(), host.end(), host.begin(), AsciiLower);
  return address.Scheme + "://" + host + ":" + std::to_string(address.Port);
}

namespace {

// A location that is no valid URL (a password may hold "/", "?", "#" or "@"), or a message that
// quotes one: everything from the first ":" after the scheme to the last "@" is hidden.
std::string CrudeWithoutPassword(const std::string& location, std::size_t start) {
  const std::size_t at = location.rfind('@');
  if (at == std::string::npos || at < start) return location;
  const std::size_t colon = location.find(':', start);
  if (colon == std::string::npos || colon > at) return location;
  return location.substr(0, colon + 1) + "***" + location.substr(at);
}

}  // namespace

// A URL libcurl parses has only the password it finds hidden, the rest shown as written; a
// "@" in a path or query or a file name is no login.
std::string WithoutPassword(const std::string& location) {
  const std::size_t scheme = location.find("://");
  if (scheme == std::string::npos) {
    // A file name made from a URL keeps the scheme's ":/", its "//" folded into one. Windows
    // writes ":\", and the first one is the drive's: more may be hidden there, never less.
    std::size_t folded = location.find(":/");
    if (folded == std::string::npos) folded = location.find(":\\");
    return folded == std::string::npos ? location : CrudeWithoutPassword(location, folded + 2);
  }
  const std::size_t start = scheme + 3;
  CurlUrl parsed(curl_url());
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, location.c_str(),
                              CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return CrudeWithoutPassword(location, start);
  const std::string password = Part(parsed.get(), CURLUPART_PASSWORD);
  if (password.empty()) return location;
  const std::string login = Part(parsed.get(), CURLUPART_USER) + ":" + password;
  if (location.compare(start, login.size(), login) != 0)
    return CrudeWithoutPassword(location, start);
  return location.substr(0, start + login.size() - password.size()) + "***" +
         location.substr(start + login.size());
}
