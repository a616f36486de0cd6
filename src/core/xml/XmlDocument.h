#pragma once
// Parsing of XML documents from raw bytes, with the document owned by a smart pointer.

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string_view>

struct XmlDocDeleter {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocDeleter>;

// The options of every parse of an answer or a document: nothing from the network, no warnings
// or errors printed; NOENT puts the text of internal entities in place, while external ones are
// refused by the loader PrepareXmlParser sets.
inline constexpr int XmlParseOptions =
    XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Sets libxml2 up once for the process, before its first parse: external entities and DTDs are
// never read, whatever a document declares, and the system's decoders are added to libxml2's.
void PrepareXmlParser();

// True for a text of white space only (space, tab, line feed, carriage return), which the parse
// drops.
bool IsBlankText(std::string_view text);

// Parses `bytes` as one namespace-aware XML 1.0 document. The encoding comes from the document
// (byte-order mark, else its declaration, else UTF-8). Nothing is validated, nothing is fetched
// from the network or the file system, entity expansion is bounded, and text nodes that hold only
// white space are dropped. A malformed or empty input raises EDOMParseError with the parser's
// reason, the line and the first 40 characters of that line.
//
// libxml2's process-wide state: the first parse installs, for the whole process, an external
// entity loader that refuses every external entity and DTD (any other libxml2 user in the
// process gets it too); and each parse swaps the thread's structured error handler for its own,
// restoring the previous one when it returns.
XmlDocPtr ParseXmlDocument(std::string_view bytes);
