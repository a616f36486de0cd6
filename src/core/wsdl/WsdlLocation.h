#pragma once
// Locations of WSDL documents: http(s) URLs or file names.

#include <string>
#include <string_view>

namespace wsdl {

// The location without its leading and trailing characters of code 32 or less.
std::string TrimLocation(std::string_view location);

// Whether a (trimmed) location is fetched over HTTP: it begins with "http://" or "https://",
// letter case ignored.
bool IsHttpLocation(std::string_view location);

// The form of a trimmed location in which two names of one document compare equal: a URL as
// written, a file name as an absolute, normalised path.
std::string CanonicalLocation(const std::string& location);

// Where the import `written` of the document at `base` (canonical) lives: an absolute URL or
// path as written, a relative URL resolved by RFC 3986 against an http(s) base, a relative path
// taken from the folder of a file base. A document fetched over HTTP reaches only http(s)
// documents; anything else throws.
std::string ResolveImportLocation(const std::string& base, std::string_view written);

}  // namespace wsdl
