#pragma once
// A service address split into the parts the transport uses.

#include <string>

struct HTTPAddress {
  std::string Scheme;  // "http" or "https"
  std::string Host;    // as written in the URL
  unsigned short Port = 0;
  std::string Object;  // path and query, e.g. "/Authenticate.asmx?wsdl"
  std::string Target;  // the URL handed to libcurl: the address without user name or password
};

// Splits `url` by RFC 3986. Raises the invalid-url error for an unparsable URL, a scheme other
// than http and https, or a URL holding a carriage return or line feed.
HTTPAddress ParseHTTPAddress(const std::string& url);

// The URL a Location value points to, resolved against `base` (RFC 3986); empty when it cannot be
// resolved.
std::string ResolvedLocation(const std::string& base, const std::string& location);

// True when `text` holds a carriage return or a line feed.
bool HoldsLineBreak(const std::string& text);

// The origin of `address` (RFC 6454) as one text: scheme, host in lower case and port.
std::string OriginOf(const HTTPAddress& address);

// A URL, location or file name as every message shows it: the password of a URL is replaced by
// "***", whatever characters it holds; the user name before it and the rest stay as written. A
// file name is returned unchanged unless it holds a URL folded into it (":/").
std::string WithoutPassword(const std::string& location);
