/*
 * Turns a SOAP answer into a record, a null pointer or an exception. The parsed envelope is
 * checked first, then its children are taken in document order: header entries may end the call,
 * and the first element of the body is either a fault to raise or the response to read. Inside a
 * response, the result element is located, references by href are followed, and four fields are
 * copied out as UTF-16. The helpers pass around bare node pointers into the tree, which stays
 * owned by the entry function until the record is complete.
 */
#include "soap/UserAuthResponse.h"

#include <string>
#include <utility>

#include "Errors.h"
#include "soap/SoapNamespaces.h"
#include "soap/Utf16Text.h"
#include "text/AsciiText.h"
#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"
#include "xml/XmlText.h"

namespace {

void CheckEnvelope(const xmlNode* envelope) {
  if (!envelope) throw ESOAPDomConvertError("Invalid SOAP Response");
  if (LocalName(envelope) != "Envelope" || NamespaceUri(envelope) != SoapEnvelopeNamespace) {
    throw ESOAPDomConvertError("DocumentElement " + std::string(SoapEnvelopeNamespace) +
                               ":Envelope expected, " + std::string(NamespaceUri(envelope)) + ":" +
                               std::string(LocalName(envelope)) + " found");
  }
  // Any child node is enough here; an envelope without a Body passes and later yields a null
  // record.
  if (!envelope->children) throw ESOAPDomConvertError("Invalid SOAP request");
}

// No header entry is understood, so a mandatory one ends the call.
void CheckHeaderEntries(const xmlNode* header) {
  for (const xmlNode* entry : ElementChildren(header)) {
    // The attribute counts only in the envelope's namespace. "1" and "True" end the call, while
    // "0" or a missing attribute lets the entry pass unread.
    const auto mustUnderstand = Attribute(entry, "mustUnderstand", SoapEnvelopeNamespace);
    if (mustUnderstand &&
        (*mustUnderstand == "1" || EqualsIgnoringAsciiCase(*mustUnderstand, "true"))) {
      throw ERemotableException("Soap header " + std::string(LocalName(entry)) +
                                    " with attribute 'mustUnderstand' set to true was not handled",
                                "MustUnderstand");
    }
  }
}

// The text of an element that holds at most one text or CDATA node.
std::string SingleText(const xmlNode* element) {
  const xmlNode* child = element->children;
  if (!child) return {};
  // A second node of any kind is refused, so text interrupted by an element raises this error
  // instead of being returned in part.
  if (child->next || (child->type != XML_TEXT_NODE && child->type != XML_CDATA_SECTION_NODE)) {
    throw EXMLDocError("Element does not contain a single text node");
  }
  return NodeText(child);
}

// Collects the parts in one pass before building the error, so their order in the fault doesn't
// matter; of two parts with the same name, the later one wins. A missing faultstring leaves the
// message empty.
[[noreturn]] void RaiseFault(const xmlNode* fault) {
  const xmlNode* code = nullptr;
  const xmlNode* text = nullptr;
  const xmlNode* actor = nullptr;
  const xmlNode* detail = nullptr;
  for (const xmlNode* child = fault->children; child; child = child->next) {
    const std::string_view name = LocalName(child);
    if (EqualsIgnoringAsciiCase(name, "faultcode")) code = child;
    if (EqualsIgnoringAsciiCase(name, "faultstring")) text = child;
    if (EqualsIgnoringAsciiCase(name, "faultactor")) actor = child;
    if (EqualsIgnoringAsciiCase(name, "detail")) detail = child;
  }
  ERemotableException error(text ? SingleText(text) : std::string());
  if (actor) error.FaultActor = SingleText(actor);
  if (code) error.FaultCode = SingleText(code);
  // The detail may hold nested elements, so it is kept as markup where the other parts must be
  // plain text.
  if (detail) error.FaultDetail = NodeMarkup(detail);
  throw error;
}

// A sole child element is the result whatever its name, so a lone "UserAuthResult" is taken. Among
// several, the first called "Result" or "Return" in any letter case is chosen; if none is, there
// is no result.
const xmlNode* ResultElement(const xmlNode* response) {
  const xmlNode* only = FirstChildElement(response);
  if (only && !NextSiblingElement(only)) return only;
  for (const xmlNode* child : ElementChildren(response)) {
    const std::string_view name = LocalName(child);
    if (EqualsIgnoringAsciiCase(name, "Result") || EqualsIgnoringAsciiCase(name, "Return"))
      return child;
  }
  return nullptr;
}

// The element that `element` refers to by its href, searched among the children of the response
// element and then of each of its ancestors; `element` itself when there is no such reference.
const xmlNode* Dereferenced(const xmlNode* element, const xmlNode* response) {
  const auto href = Attribute(element, "href");
  if (!href || href->empty()) return element;
  // With href "#r1", a child of the response with id "r1" is tried first, then the response's
  // siblings in the body, then higher levels. The element found is returned as it is, without
  // following an href of its own, so circular references cannot loop.
  for (const xmlNode* scope = response; scope; scope = scope->parent) {
    for (const xmlNode* child : ElementChildren(scope)) {
      const auto id = Attribute(child, "id");
      if (id && "#" + *id == *href) return child;
    }
  }
  return element;
}

// A lone text child gives its text, read in place (a field may be very large); anything else
// gives the markup of all children.
std::u16string FieldValue(const xmlNode* element) {
  const xmlNode* child = element->children;
  if (child && !child->next && child->type == XML_TEXT_NODE && child->content)
    return Utf8ToUtf16(XmlView(child->content));
  return Utf8ToUtf16(ChildrenMarkup(element));
}

// The first child with exactly this name counts, letter case included. A missing field gives an
// empty text, which callers cannot tell from an empty element.
std::u16string Field(const xmlNode* result, std::string_view name, const xmlNode* response) {
  for (const xmlNode* child : ElementChildren(result)) {
    if (LocalName(child) == name) return FieldValue(Dereferenced(child, response));
  }
  return {};
}

std::unique_ptr<ResultInfo> ReadResult(const xmlNode* response) {
  const xmlNode* result = ResultElement(response);
  if (!result) return nullptr;
  // The result may now lie outside the response, yet the field lookups below still start their
  // href search at the response.
  result = Dereferenced(result, response);
  auto record = std::make_unique<ResultInfo>();
  record->Code = Field(result, "Code", response);
  record->CardType = Field(result, "CardType", response);
  record->UserName = Field(result, "UserName", response);
  record->UserID = Field(result, "UserID", response);
  return record;
}

}  // namespace

std::unique_ptr<ResultInfo> ReadUserAuthResponse(std::string_view soapMessage) {
  const XmlDocPtr doc = ParseXmlDocument(soapMessage);
  const xmlNode* envelope = xmlDocGetRootElement(doc.get());
  CheckEnvelope(envelope);
  std::unique_ptr<ResultInfo> record;
  bool headerSeen = false;
  bool bodySeen = false;
  for (const xmlNode* child : ElementChildren(envelope)) {
    const std::string_view name = LocalName(child);
    if (name == "Header") {
      // The exchange sets the flag and returns its old value, so the first Header passes and a
      // second one throws.
      if (std::exchange(headerSeen, true)) throw ESOAPDomConvertError("Invalid SOAP response");
      CheckHeaderEntries(child);
    } else if (name == "Body") {
      if (std::exchange(bodySeen, true)) throw ESOAPDomConvertError("Invalid SOAP response");
      const xmlNode* response = FirstChildElement(child);
      // An empty body is a valid answer without a record.
      if (!response) continue;
      // Must come before the result is read, or the fault's children would be searched for a
      // result. RaiseFault does not return.
      if (LocalName(response) == "Fault") RaiseFault(response);
      record = ReadResult(response);
    }
  }
  return record;
}
