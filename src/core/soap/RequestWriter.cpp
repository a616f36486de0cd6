/*
 * Builds the request by joining three fixed pieces around two variable texts, the namespace and
 * the AuthID, each escaped for its place. The namespace is declared as the default one on
 * UserAuth, so AuthID inherits it without a prefix.
 */
#include "soap/RequestWriter.h"

#include "soap/SoapNamespaces.h"
#include "soap/Utf16Text.h"

namespace {

// Everything up to the operation's namespace, and from there to the AuthID's text.
const std::string Head = "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"" +
                         std::string(SoapEnvelopeNamespace) + "\" xmlns:xsd=\"" +
                         std::string(XmlSchemaNamespace) + "\" xmlns:xsi=\"" +
                         std::string(XmlSchemaInstanceNamespace) +
                         "\"><SOAP-ENV:Body><UserAuth xmlns=\"";
constexpr std::string_view Middle = "\"><AuthID>";
constexpr std::string_view Tail = "</AuthID></UserAuth></SOAP-ENV:Body></SOAP-ENV:Envelope>";

}  // namespace

std::string EscapedAttributeValue(std::string_view value) {
  // Most of the work is skipped when nothing needs escaping: the value is copied as it is.
  if (value.find_first_of("&<\"\t\n\r") == std::string_view::npos) return std::string(value);
  std::string escaped;
  escaped.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      // A parser turns a raw tab or line end in an attribute into a space; written as "a&#9;b",
      // the tab survives.
      case '\t':
        escaped += "&#9;";
        break;
      case '\n':
        escaped += "&#10;";
        break;
      case '\r':
        escaped += "&#13;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// Sized once, so that a large AuthID costs its request and nothing beside it.
std::string WriteUserAuthRequest(std::u16string_view authId, std::string_view operationNamespace) {
  // Measured before anything is written, because the reserve below needs the size of the escaped
  // text, which can exceed that of authId.
  const std::size_t textSize = XmlContentSize(authId);
  const std::string ns = EscapedAttributeValue(operationNamespace);
  std::string request;
  request.reserve(Head.size() + ns.size() + Middle.size() + textSize + Tail.size());
  request += Head;
  request += ns;
  request += Middle;
  AppendXmlContent(authId, request);
  request += Tail;
  return request;
}
