/*
 * Recognises content that is not WSDL and words the reason for the error message. LooksLikeHtml
 * judges the raw bytes, for pages that the XML parser rejects, while NotWsdlReason judges the root
 * of a tree that did parse. Both cases can lead to the text of HtmlPageReason, and locations are
 * shown trimmed and without their password.
 */
#include "wsdl/WsdlMistakes.h"

#include "text/AsciiText.h"
#include "transport/HTTPAddress.h"
#include "wsdl/WsdlLocation.h"
#include "wsdl/WsdlNames.h"

namespace wsdl {
namespace {

constexpr std::string_view XhtmlNamespace = "http://www.w3.org/1999/xhtml";

// `text` after its leading white space, XML declaration, processing instructions and comments.
std::string_view SkipPrologue(std::string_view text) {
  // Each turn removes one declaration, instruction or comment, until other text comes first. If
  // one is not closed, or nothing follows, the result is empty.
  for (;;) {
    const size_t markup = text.find_first_not_of(" \t\r\n");
    if (markup == std::string_view::npos) return {};
    text.remove_prefix(markup);
    std::string_view end;
    if (text.starts_with("<?"))
      end = "?>";
    else if (text.starts_with("<!--"))
      end = "-->";
    else
      return text;
    const size_t after = text.find(end);
    if (after == std::string_view::npos) return {};
    text.remove_prefix(after + end.size());
  }
}

std::string Shown(const std::string& location) { return WithoutPassword(TrimLocation(location)); }

}  // namespace

bool LooksLikeHtml(std::string_view bytes) {
  // A UTF-8 byte order mark is not white space to SkipPrologue and would hide the markup behind
  // it.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  const std::string_view start = SkipPrologue(bytes);
  // A bare "<html" must be followed by the end of the text, white space or ">", so a tag such as
  // "<htmlx>" does not count.
  return StartsWithIgnoringAsciiCase(start, "<!doctype html") ||
         (StartsWithIgnoringAsciiCase(start, "<html") &&
          (start.size() == 5 ||
           std::string_view(" \t\r\n>").find(start[5]) != std::string_view::npos));
}

std::string HtmlPageReason(const std::string& location) {
  const std::string shown = Shown(location);
  std::string reason = "The document at " + shown + " is an HTML page, not a WSDL document";
  // The query and fragment are cut off first: a location ending in S.asmx?op=Add yields
  // S.asmx?wsdl.
  if (IsHttpLocation(shown))
    reason +=
        "; an ASP.NET service's WSDL is at " + shown.substr(0, shown.find_first_of("?#")) + "?wsdl";
  return reason;
}

std::string NotWsdlReason(const xmlNode* root, const std::string& location) {
  // An empty reason means that the root is WSDL definitions.
  if (IsDefinitions(root)) return {};
  if (!root) return "The document at " + Shown(location) + " has no root element";
  const std::string name = reinterpret_cast<const char*>(root->name);
  const std::string ns =
      root->ns && root->ns->href ? reinterpret_cast<const char*>(root->ns->href) : "";
  // An "html" root in some other namespace gets the general message below, which names that
  // namespace.
  if (EqualsIgnoringAsciiCase(name, "html") && (ns.empty() || SameNamespace(ns, XhtmlNamespace)))
    return HtmlPageReason(location);
  return "The document at " + Shown(location) + " is not a WSDL document: its root element is '" +
         name + "' " + (ns.empty() ? "in no namespace" : "in the namespace '" + ns + "'");
}

}  // namespace wsdl
