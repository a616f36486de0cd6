#pragma once
// What a location mistaken for the WSDL document's is said to hold: the service's HTML page (an
// ASP.NET .asmx without "?wsdl"), or XML of some other kind.

#include <libxml/tree.h>

#include <string>
#include <string_view>

namespace wsdl {

// Whether `bytes` begin as an HTML page does: after white space, an XML declaration and
// comments, "<!DOCTYPE html" or an "<html" element, letter case ignored.
bool LooksLikeHtml(std::string_view bytes);

// "The document at LOCATION is an HTML page, not a WSDL document", and for an http(s) location
// "; an ASP.NET service's WSDL is at LOCATION?wsdl", the query and fragment replaced.
std::string HtmlPageReason(const std::string& location);

// Why a parsed document whose root is `root` is no WSDL document: an HTML page, or XML whose
// root element is named; empty when the root is WSDL definitions.
std::string NotWsdlReason(const xmlNode* root, const std::string& location);

}  // namespace wsdl
