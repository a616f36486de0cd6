#include "xml/XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <mutex>
#include <string>

#include "Errors.h"

namespace {

// NOENT puts the text of internal entities in place; external ones are refused by the loader.
constexpr int ParseOptions =
    XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
constexpr size_t SourceCharacters = 40;

// The first fatal fault of one parse.
struct ParseFault {
  const xmlParserCtxt* document = nullptr;  // the context that reads the document itself
  bool set = false;
  std::string reason;
  int line = 0;
  std::string source;
};

// Up to 40 characters of the line that holds the parser's current position.
std::string SourceOfLine(const xmlParserCtxt* ctxt) {
  if (!ctxt || !ctxt->input || !ctxt->input->base || !ctxt->input->cur) return {};
  const xmlChar* base = ctxt->input->base;
  const xmlChar* end = ctxt->input->end ? ctxt->input->end : ctxt->input->cur;
  const xmlChar* start = ctxt->input->cur > end ? end : ctxt->input->cur;
  while (start > base && start[-1] != '\n' && start[-1] != '\r') --start;
  std::string source;
  size_t characters = 0;
  for (const xmlChar* p = start; p < end && *p != '\n' && *p != '\r'; ++p) {
    const bool continuation = (*p & 0xC0) == 0x80;
    if (!continuation && characters++ == SourceCharacters) break;
    source.push_back(static_cast<char>(*p));
  }
  return source;
}

void KeepFirstFault(void* data, xmlErrorPtr error) {
  auto* ctxt = static_cast<xmlParserCtxt*>(data);
  auto* fault = static_cast<ParseFault*>(ctxt ? ctxt->_private : nullptr);
  if (!fault || fault->set || !error || error->level < XML_ERR_ERROR) return;
  fault->set = true;
  fault->reason = error->message ? error->message : "";
  while (!fault->reason.empty() && (fault->reason.back() == '\n' || fault->reason.back() == '\r')) {
    fault->reason.pop_back();
  }
  // A fault inside an entity's text is reported at the document's own position.
  const bool inDocument = error->ctxt == fault->document || !fault->document->input;
  fault->line = inDocument ? error->line : fault->document->input->line;
  fault->source =
      SourceOfLine(inDocument ? static_cast<const xmlParserCtxt*>(error->ctxt) : fault->document);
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

void InitParserOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(RefuseExternalEntity);
  });
}

[[noreturn]] void RaiseParseError(const ParseFault& fault) {
  throw EDOMParseError(fault.reason + "\r\nLine: " + std::to_string(fault.line) + "\r\n" +
                       fault.source);
}

bool IsBlank(const xmlChar* text) {
  for (; text && *text; ++text) {
    if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') return false;
  }
  return true;
}

// Removes every text node that holds only white space, at any depth.
void DropBlankText(xmlNode* node) {
  for (xmlNode* child = node->children; child;) {
    xmlNode* next = child->next;
    if (child->type == XML_TEXT_NODE && IsBlank(child->content)) {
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

}  // namespace

XmlDocPtr ParseXmlDocument(std::string_view bytes) {
  InitParserOnce();
  std::unique_ptr<xmlParserCtxt, ParserCtxtDeleter> ctxt(xmlNewParserCtxt());
  if (!ctxt) throw Exception("Out of memory");
  ParseFault fault;
  fault.document = ctxt.get();
  ctxt->_private = &fault;
  ctxt->sax->serror = KeepFirstFault;
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    throw EDOMParseError("Document too large\r\nLine: 0\r\n");
  }
  XmlDocPtr doc(xmlCtxtReadMemory(ctxt.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                  nullptr, ParseOptions));
  if (!doc || !ctxt->wellFormed || !ctxt->nsWellFormed || fault.set) {
    if (!fault.set) fault.reason = bytes.empty() ? "Document is empty" : "Malformed document";
    RaiseParseError(fault);
  }
  DropBlankText(reinterpret_cast<xmlNode*>(doc.get()));
  // The tree holds UTF-8 whatever the source was; saying so lets markup keep its characters.
  xmlFree(const_cast<xmlChar*>(doc->encoding));
  doc->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
  return doc;
}
