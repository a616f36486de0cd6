#include "xml/XmlDocument.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Errors.h"
#include "platform/TextEncodings.h"
#include "text/AsciiText.h"
#include "text/Utf8Text.h"
#include "xml/ContextFreeFaults.h"
#include "xml/CrowdedElement.h"
#include "xml/ParserContext.h"
#include "xml/XmlText.h"

namespace {

// The first fatal fault of one parse.
struct ParseFault {
  const xmlParserCtxt* document = nullptr;  // the context that reads the document itself
  bool set = false;                         // the reason is known
  bool located = false;                     // the line and source are known
  std::string reason;
  int line = 0;
  std::string source;
  // Default attributes declared so far, by element: each element of that name gets them all.
  std::unordered_map<std::string, std::size_t> defaults;
};

// The bytes from `p` up to `end`.
std::string_view Between(const xmlChar* p, const xmlChar* end) {
  return {reinterpret_cast<const char*>(p), static_cast<size_t>(end - p)};
}

// The longest start of `text` that is well-formed UTF-8: libxml2 quotes the document in some
// of its reasons, cut after a number of bytes.
std::string Utf8Start(const char* text) {
  const auto* begin = reinterpret_cast<const xmlChar*>(text);
  const xmlChar* end = begin + std::strlen(text);
  const xmlChar* p = begin;
  while (p < end) {
    const size_t length = Utf8SequenceLength(Between(p, end));
    if (length == 0) break;
    p += length;
  }
  return std::string(text, static_cast<size_t>(p - begin));
}

// Up to 40 characters of the line that holds the parser's current position, ending early at
// bytes that are no UTF-8 so that the message stays UTF-8.
std::string SourceOfLine(const xmlParserCtxt* ctxt) {
  if (!ctxt || !ctxt->input || !ctxt->input->base || !ctxt->input->cur) return {};
  const xmlChar* base = ctxt->input->base;
  const xmlChar* end = ctxt->input->end ? ctxt->input->end : ctxt->input->cur;
  const xmlChar* start = ctxt->input->cur > end ? end : ctxt->input->cur;
  while (start > base && start[-1] != '\n' && start[-1] != '\r') --start;
  std::string source;
  for (size_t characters = 0; characters < QuotedLineCharacters && start < end; ++characters) {
    const size_t length = Utf8SequenceLength(Between(start, end));
    if (length == 0 || *start == '\n' || *start == '\r') break;
    source.append(reinterpret_cast<const char*>(start), length);
    start += length;
  }
  return source;
}

void KeepFirstFault(void* data, xmlErrorPtr error) {
  auto* ctxt = static_cast<xmlParserCtxt*>(data);
  auto* fault = static_cast<ParseFault*>(ctxt ? ctxt->_private : nullptr);
  if (!fault || fault->located || !error || error->level < XML_ERR_ERROR) return;
  if (!fault->set) {
    fault->set = true;
    fault->reason = WithoutLineEnds(error->message ? Utf8Start(error->message) : std::string());
  }
  // A decoder's fault comes while the input is being refilled, when its position cannot be read;
  // the parser's own fault that follows gives the line and the source.
  if (!error->ctxt) return;
  fault->located = true;
  // A fault inside an entity's text is reported at the document's own position.
  const bool inDocument = error->ctxt == fault->document || !fault->document->input;
  fault->line = inDocument ? error->line : fault->document->input->line;
  fault->source =
      SourceOfLine(inDocument ? static_cast<const xmlParserCtxt*>(error->ctxt) : fault->document);
  // Only the first fault is reported: reading on would be time spent for nothing.
  xmlStopParser(static_cast<xmlParserCtxt*>(error->ctxt));
  xmlStopParser(const_cast<xmlParserCtxt*>(fault->document));
}

// A crowded element found outside libxml2's own reading, reported as a fault of the parse.
void KeepCrowdedElement(xmlParserCtxt* ctxt, const CrowdedElement& where) {
  auto* fault = static_cast<ParseFault*>(ctxt->_private);
  if (!fault->set) {
    fault->set = true;
    fault->located = true;
    fault->reason = CrowdedElementReason();
    fault->line = where.line;
    fault->source = Utf8Start(where.source.c_str());
  }
  xmlStopParser(ctxt);
}

// An entity's replacement text is parsed where it is referred to: its elements are counted
// when it is declared.
void DeclareEntity(void* data, const xmlChar* name, int type, const xmlChar* publicId,
                   const xmlChar* systemId, xmlChar* content) {
  auto* ctxt = static_cast<xmlParserCtxt*>(data);
  const int line = ctxt->input ? ctxt->input->line : 0;
  if (HoldsCrowdedElement(XmlView(content))) {
    KeepCrowdedElement(ctxt, {line, SourceOfLine(ctxt)});
    return;
  }
  xmlSAX2EntityDecl(data, name, type, publicId, systemId, content);
}

// Default attributes declared for an element land on every element of that name.
void DeclareAttribute(void* data, const xmlChar* element, const xmlChar* name, int type, int def,
                      const xmlChar* defaultValue, xmlEnumeration* values) {
  auto* ctxt = static_cast<xmlParserCtxt*>(data);
  auto* fault = static_cast<ParseFault*>(ctxt->_private);
  const bool defaulted =
      defaultValue && def != XML_ATTRIBUTE_IMPLIED && def != XML_ATTRIBUTE_REQUIRED;
  if (defaulted && ++fault->defaults[std::string(XmlView(element))] > MaxAttributesPerElement) {
    xmlFreeEnumeration(values);
    KeepCrowdedElement(ctxt, {ctxt->input ? ctxt->input->line : 0, SourceOfLine(ctxt)});
    return;
  }
  xmlSAX2AttributeDecl(data, element, name, type, def, defaultValue, values);
}

// External entities and DTDs are never read, whatever a document declares. A document that asks
// for one fails to parse: dropping the entity's text in silence would change what it says.
xmlParserInputPtr RefuseExternalEntity(const char* url, const char*, xmlParserCtxtPtr ctxt) {
  auto* fault = static_cast<ParseFault*>(ctxt ? ctxt->_private : nullptr);
  if (!fault) return nullptr;
  if (!fault->set) {
    fault->set = true;
    fault->reason = "External entity \"" + std::string(url ? url : "") + "\" is not read";
    // Reported where the document refers to the entity.
    const xmlParserCtxt* at = fault->document->input ? fault->document : ctxt;
    fault->line = at->input ? at->input->line : 0;
    fault->source = SourceOfLine(at);
  }
  xmlStopParser(ctxt);
  return nullptr;
}

[[noreturn]] void RaiseParseError(const ParseFault& fault) {
  throw EDOMParseError(fault.reason + "\r\nLine: " + std::to_string(fault.line) + "\r\n" +
                       fault.source);
}

// Removes every text node that holds only white space, at any depth.
void DropBlankText(xmlNode* node) {
  for (xmlNode* child = node->children; child;) {
    xmlNode* next = child->next;
    if (child->type == XML_TEXT_NODE && IsBlankText(XmlView(child->content))) {
      xmlUnlinkNode(child);
      xmlFreeNode(child);
    } else if (child->type == XML_ELEMENT_NODE) {
      DropBlankText(child);
    }
    child = next;
  }
}

}  // namespace

bool IsBlankText(std::string_view text) {
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
  }
  return true;
}

void PrepareXmlParser() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    platform::RegisterTextEncodings();
    xmlSetExternalEntityLoader(RefuseExternalEntity);
  });
}

XmlDocPtr ParseXmlDocument(std::string_view bytes) {
  PrepareXmlParser();
  ParserCtxtPtr ctxt(xmlNewParserCtxt());
  if (!ctxt) throw Exception("Out of memory");
  ParseFault fault;
  fault.document = ctxt.get();
  ctxt->_private = &fault;
  ctxt->sax->serror = KeepFirstFault;
  ctxt->sax->entityDecl = DeclareEntity;
  ctxt->sax->attributeDecl = DeclareAttribute;
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    throw EDOMParseError("Document too large\r\nLine: 0\r\n");
  }
  if (const auto crowded = FindCrowdedElement(bytes)) {
    KeepCrowdedElement(ctxt.get(), *crowded);
    RaiseParseError(fault);
  }
  const ContextFreeFaults decoderFaults(ctxt.get(), KeepFirstFault);
  XmlDocPtr doc(xmlCtxtReadMemory(ctxt.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                  nullptr, XmlParseOptions));
  if (!doc || !ctxt->wellFormed || !ctxt->nsWellFormed || fault.set) {
    if (!fault.set) fault.reason = bytes.empty() ? "Document is empty" : "Malformed document";
    RaiseParseError(fault);
  }
  DropBlankText(reinterpret_cast<xmlNode*>(doc.get()));
  // The tree holds UTF-8 whatever the source was; saying so lets markup keep its characters.
  xmlFree(const_cast<xmlChar*>(doc->encoding));
  doc->encoding = xmlStrdup(XmlChars("UTF-8"));
  return doc;
}
