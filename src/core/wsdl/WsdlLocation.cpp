/*
 * Brings the locations of documents and their imports into a form in which they can be compared,
 * which the cycle and duplicate checks of the import search rely on. An import's location is
 * trimmed, resolved against its importing document, and for an HTTP base checked last.
 */
#include "wsdl/WsdlLocation.h"

#include <libxml/uri.h>
#include <libxml/xmlmemory.h>

#include <filesystem>

#include "Errors.h"
#include "text/AsciiText.h"
#include "transport/HTTPAddress.h"
#include "wsdl/WsdlNames.h"
#include "xml/XmlText.h"

namespace wsdl {
namespace {

std::string ResolveUrl(const std::string& base, const std::string& relative) {
  xmlChar* resolved = xmlBuildURI(XmlChars(relative), XmlChars(base));
  if (!resolved) throw Exception("'" + WithoutPassword(relative) + "' is no valid URI reference");
  // The text is copied first, because xmlBuildURI hands over a buffer that the caller must release
  // with xmlFree.
  std::string url(XmlView(resolved));
  xmlFree(resolved);
  return url;
}

}  // namespace

std::string TrimLocation(std::string_view location) {
  // Without the cast, bytes above 127 would be negative where char is signed, and UTF-8 letters
  // would be trimmed as blanks.
  const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!location.empty() && isBlank(location.front())) location.remove_prefix(1);
  while (!location.empty() && isBlank(location.back())) location.remove_suffix(1);
  return std::string(location);
}

bool IsHttpLocation(std::string_view location) {
  return StartsWithIgnoringAsciiCase(location, "http://") ||
         StartsWithIgnoringAsciiCase(location, "https://");
}

std::string CanonicalLocation(const std::string& location) {
  if (IsHttpLocation(location) || location.empty()) return location;
  return std::filesystem::absolute(location).lexically_normal().string();
}

std::string ResolveImportLocation(const std::string& base, std::string_view written) {
  const std::string location = TrimLocation(written);
  if (IsHttpLocation(base)) {
    const std::string url = ResolveUrl(base, location);
    // Checked after resolving, since a reference with a scheme of its own, such as file:, replaces
    // the base entirely.
    if (!IsHttpLocation(url))
      throw Exception(
          "A document fetched over HTTP may import only http or https documents, not '" +
          WithoutPassword(url) + "'");
    return url;
  }
  if (IsHttpLocation(location)) return location;
  const std::filesystem::path path(location);
  if (path.is_absolute()) return path.lexically_normal().string();
  // From the base /a/b/main.wsdl, "../c/types.wsdl" becomes /a/c/types.wsdl.
  return (std::filesystem::path(base).parent_path() / path).lexically_normal().string();
}

}  // namespace wsdl
