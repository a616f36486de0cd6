#include "xml/XmlDocument.h"

#include <libxml/SAX2.h>
#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "Errors.h"
#include "platform/TextEncodings.h"
#include "text/AsciiText.h"
#include "text/Utf8Text.h"
#include "xml/ContextFreeFaults.h"
#include "xml/CrowdedElement.h"
#include "xml/DecodedText.h"
#include "xml/XmlText.h"

namespace {

// How much of a line a parse failure quotes, in characters.
constexpr std::size_t QuotedLineCharacters = 40;

// The first fatal fault of one parse.
struct ParseFault {
  std::string_view bytes;                   // the document
  const xmlParserCtxt* document = nullptr;  // the context that reads the document itself
  bool set = false;                         // the reason is known
  bool located = false;                     // the line is known
  std::string reason;
  int line = 0;
  // Default attributes declared so far, by element: each element of that name gets them all.
  std::unordered_map<std::string, std::size_t> defaults;
};

ParseFault& FaultOf(void* ctxt) {
  return *static_cast<ParseFault*>(static_cast<xmlParserCtxt*>(ctxt)->_private);
}

// The longest start of `text` that is well-formed UTF-8.
std::string_view Utf8Start(std::string_view text, std::size_t most = std::string_view::npos) {
  std::size_t kept = 0;
  for (std::size_t characters = 0; characters < most; ++characters) {
    const std::size_t length = Utf8SequenceLength(text.substr(kept));
    if (length == 0) break;
    kept += length;
  }
  return text.substr(0, kept);
}

// Up to 40 characters of line `line` of the document, ending early at bytes that are no UTF-8 so
// that the message stays UTF-8. Lines end at LF, as libxml2 counts them (a lone CR ends none);
// a lone CR is quoted as a space, where it would break the message's own lines.
std::string SourceOfLine(std::string_view bytes, int line) {
  std::string source;  // the line's first bytes, room for 40 characters of four bytes
  int at = 1;
  bool cr = false;  // the quoted line's last byte was a CR, which an LF may follow
  DecodeDocument(bytes, [&](std::string_view piece) {
    for (const char c : piece) {
      if (c == '\n') {
        cr = false;
        if (at++ == line) return false;
      } else if (at == line) {
        if (std::exchange(cr, c == '\r')) source += ' ';
        if (c != '\r') source += c;
        if (source.size() >= 4 * QuotedLineCharacters) return false;
      }
    }
    return at <= line;
  });
  source.resize(Utf8Start(source, QuotedLineCharacters).size());
  return source;
}

// The line the parse of the document has reached.
int DocumentLine(const xmlParserCtxt* document) {
  return xmlSAX2GetLineNumber(const_cast<xmlParserCtxt*>(document));
}

void KeepFirstFault(void* data, XmlFault error) {
  auto* ctxt = static_cast<xmlParserCtxt*>(data);
  auto* fault = static_cast<ParseFault*>(ctxt ? ctxt->_private : nullptr);
  if (!fault || fault->located || !error || error->level < XML_ERR_ERROR) return;
  if (!fault->set) {
    fault->set = true;
    // libxml2 quotes the document in some of its reasons, cut after a number of bytes.
    fault->reason = WithoutLineEnds(Utf8Start(error->message ? error->message : ""));
  }
  // A decoder's fault comes while the input is being refilled; the parser's own fault that
  // follows gives the line.
  if (!error->ctxt) return;
  fault->located = true;
  // A fault inside an entity's text is reported at the document's own position.
  fault->line = error->ctxt == fault->document ? error->line : DocumentLine(fault->document);
  // Only the first fault is reported: reading on would be time spent for nothing.
  xmlStopParser(static_cast<xmlParserCtxt*>(error->ctxt));
  xmlStopParser(const_cast<xmlParserCtxt*>(fault->document));
}

// A crowded element, found outside libxml2's own reading or by its callbacks, reported as a fault
// of the parse at line `line`.
void KeepCrowdedElement(xmlParserCtxt* ctxt, int line) {
  ParseFault& fault = FaultOf(ctxt);
  if (!fault.set) {
    fault.set = true;
    fault.located = true;
    fault.reason = CrowdedElementReason();
    fault.line = line;
  }
  xmlStopParser(ctxt);
}

// An entity's replacement text is parsed where it is referred to: its elements are counted
// when it is declared.
void DeclareEntity(void* data, const xmlChar* name, int type, const xmlChar* publicId,
                   const xmlChar* systemId, xmlChar* content) {
  auto* ctxt = static_cast<xmlParserCtxt*>(data);
  if (HoldsCrowdedElement(XmlView(content))) return KeepCrowdedElement(ctxt, DocumentLine(ctxt));
  xmlSAX2EntityDecl(data, name, type, publicId, systemId, content);
}

// Default attributes declared for an element land on every element of that name: they are
// counted as declared, before libxml2 takes them into its tables.
void DeclareAttribute(void* data, const xmlChar* element, const xmlChar* name, int type, int def,
                      const xmlChar* defaultValue, xmlEnumeration* values) {
  auto* ctxt = static_cast<xmlParserCtxt*>(data);
  const bool defaulted =
      defaultValue && def != XML_ATTRIBUTE_IMPLIED && def != XML_ATTRIBUTE_REQUIRED;
  if (defaulted &&
      ++FaultOf(ctxt).defaults[std::string(XmlView(element))] > MaxAttributesPerElement) {
    xmlFreeEnumeration(values);
    return KeepCrowdedElement(ctxt, DocumentLine(ctxt));
  }
  xmlSAX2AttributeDecl(data, element, name, type, def, defaultValue, values);
}

// An element's attributes, namespace declarations and defaults included, as the parser hands
// them over: where the parse is not quadratic, this is where a crowded element is found.
void StartElement(void* data, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri,
                  int namespaceCount, const xmlChar** namespaces, int attributeCount,
                  int defaultedCount, const xmlChar** attributes) {
  auto* ctxt = static_cast<xmlParserCtxt*>(data);
  if (static_cast<std::size_t>(namespaceCount) + static_cast<std::size_t>(attributeCount) >
      MaxAttributesPerElement)
    return KeepCrowdedElement(ctxt, DocumentLine(ctxt));
  xmlSAX2StartElementNs(data, name, prefix, uri, namespaceCount, namespaces, attributeCount,
                        defaultedCount, attributes);
}

// External entities and DTDs are never read, whatever a document declares. A document that asks
// for one fails to parse: dropping the entity's text in silence would change what it says.
xmlParserInputPtr RefuseExternalEntity(const char* url, const char*, xmlParserCtxtPtr ctxt) {
  auto* fault = static_cast<ParseFault*>(ctxt ? ctxt->_private : nullptr);
  if (!fault) return nullptr;
  if (!fault->set) {
    fault->set = true;
    fault->located = true;
    fault->reason = "External entity \"" + std::string(url ? url : "") + "\" is not read";
    fault->line = DocumentLine(fault->document);  // where the document refers to the entity
  }
  xmlStopParser(ctxt);
  return nullptr;
}

[[noreturn]] void RaiseParseError(const ParseFault& fault) {
  throw EDOMParseError(fault.reason + "\r\nLine: " + std::to_string(fault.line) + "\r\n" +
                       SourceOfLine(fault.bytes, fault.line));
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

struct ParserCtxtDeleter {
  void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};
using ParserCtxtPtr = std::unique_ptr<xmlParserCtxt, ParserCtxtDeleter>;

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
    // Decoding only: the client writes nothing but UTF-8. A new handler is registered as made.
    for (const platform::SystemEncoding& encoding : platform::SystemEncodings())
      xmlNewCharEncodingHandler(encoding.name, encoding.decode, nullptr);
    for (const platform::EncodingAlias& alias : platform::SystemEncodingAliases())
      xmlAddEncodingAlias(alias.name, alias.alias);
    xmlSetExternalEntityLoader(RefuseExternalEntity);
  });
}

XmlDocPtr ParseXmlDocument(std::string_view bytes) {
  PrepareXmlParser();
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    throw EDOMParseError("Document too large\r\nLine: 0\r\n");
  }
  ParserCtxtPtr ctxt(xmlNewParserCtxt());
  if (!ctxt) throw Exception("Out of memory");
  ParseFault fault;
  fault.bytes = bytes;
  fault.document = ctxt.get();
  ctxt->_private = &fault;
  ctxt->sax->serror = KeepFirstFault;
  ctxt->sax->entityDecl = DeclareEntity;
  ctxt->sax->attributeDecl = DeclareAttribute;
  ctxt->sax->startElementNs = StartElement;
  if (QuadraticAttributes) {
    if (const auto line = FindCrowdedElement(bytes)) {
      KeepCrowdedElement(ctxt.get(), *line);
      RaiseParseError(fault);
    }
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
