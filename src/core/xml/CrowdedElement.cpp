#include "xml/CrowdedElement.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "text/AsciiText.h"
#include "xml/AttributeCount.h"
#include "xml/ContextFreeFaults.h"
#include "xml/ParserContext.h"
#include "xml/XmlDocument.h"

namespace {

constexpr int Chunk = 64 * 1024;

// Hands libxml2 the document in pieces, so that it is never copied whole.
struct MemoryReader {
  std::string_view rest;
};

int ReadMemory(void* context, char* buffer, int length) {
  auto& reader = *static_cast<MemoryReader*>(context);
  const std::size_t count = std::min(static_cast<std::size_t>(length), reader.rest.size());
  std::memcpy(buffer, reader.rest.data(), count);
  reader.rest.remove_prefix(count);
  return static_cast<int>(count);
}

void IgnoreFault(void*, xmlErrorPtr) {}

// Switches the input to the document's encoding the way libxml2's parse does: the first four
// bytes, then the encoding its declaration names.
void TakeEncoding(xmlParserCtxt* ctxt) {
  xmlParserInput* input = ctxt->input;
  xmlParserInputGrow(input, Chunk);
  if (input->end - input->cur >= 4) {
    const xmlCharEncoding encoding = xmlDetectCharEncoding(input->cur, 4);
    if (encoding != XML_CHAR_ENCODING_NONE) xmlSwitchEncoding(ctxt, encoding);
  }
  input = ctxt->input;
  if (input->end - input->cur >= 6 && std::memcmp(input->cur, "<?xml", 5) == 0 &&
      IS_BLANK_CH(input->cur[5]))
    xmlParseXMLDecl(ctxt);
}

// The value of the one "encoding" item of the declaration that `bytes` start with; nullopt when
// there is none, "?" when it cannot be told (no end of the declaration, or more than one item).
std::optional<std::string_view> DeclaredEncoding(std::string_view bytes) {
  if (!bytes.starts_with("<?xml")) return std::nullopt;
  const std::size_t end = bytes.find("?>");
  if (end == std::string_view::npos) return "?";
  std::string_view declaration = bytes.substr(0, end);
  const std::size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return std::nullopt;
  if (declaration.find("encoding", at + 1) != std::string_view::npos) return "?";
  declaration.remove_prefix(at + 8);
  const auto skipBlanks = [&] {
    while (!declaration.empty() && IS_BLANK_CH(declaration.front())) declaration.remove_prefix(1);
  };
  skipBlanks();
  if (!declaration.starts_with('=')) return "?";
  declaration.remove_prefix(1);
  skipBlanks();
  if (declaration.empty() || (declaration.front() != '"' && declaration.front() != '\''))
    return "?";
  const std::size_t close = declaration.find(declaration.front(), 1);
  if (close == std::string_view::npos) return "?";
  return declaration.substr(1, close - 1);
}

// Whether `bytes` holds `byte` no more than `most` times; memchr hops from one to the next, which
// for the few of an answer costs less than looking at every byte.
bool HoldsAtMost(std::string_view bytes, char byte, std::size_t most) {
  if (bytes.empty()) return true;
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  for (std::size_t seen = 0; seen <= most; ++seen) {
    at = static_cast<const char*>(std::memchr(at, byte, static_cast<std::size_t>(end - at)));
    if (!at) return true;
    ++at;
  }
  return false;
}

// Whether no stretch from one "<" to the next holds more than `most` "=" bytes.
bool StretchesHoldAtMost(std::string_view bytes, std::size_t most) {
  std::size_t seen = 0;
  for (const char c : bytes) {
    if (c == '<')
      seen = 0;
    else if (c == '=' && ++seen > most)
      return false;
  }
  return true;
}

// Every attribute and namespace declaration has its "=", and libxml2 takes an element's
// attributes only up to the next "<" (one in an attribute value ends the tag with a fault). So
// in a document libxml2 reads as UTF-8 (no byte-order mark but UTF-8's, no declaration naming
// another encoding) no element is over the limit when no more "=" bytes than the limit stand in
// the whole document, or between any "<" and the next; such a document needs no scan.
bool ProvablyUncrowded(std::string_view bytes) {
  if (!HoldsAtMost(bytes, '=', MaxAttributesPerElement) &&
      !StretchesHoldAtMost(bytes, MaxAttributesPerElement))
    return false;
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  // "<" and a byte other than NUL: neither UTF-16 nor UCS-4 nor EBCDIC.
  if (bytes.size() < 2 || bytes[0] != '<' || bytes[1] == '\0') return false;
  const auto encoding = DeclaredEncoding(bytes);
  return !encoding || EqualsIgnoringAsciiCase(*encoding, "UTF-8") ||
         EqualsIgnoringAsciiCase(*encoding, "UTF8");
}

}  // namespace

std::string CrowdedElementReason() {
  return "Element with more than " + std::to_string(MaxAttributesPerElement) + " attributes";
}

std::optional<CrowdedElement> FindCrowdedElement(std::string_view bytes) {
  if (ProvablyUncrowded(bytes)) return std::nullopt;
  PrepareXmlParser();  // the decoders of the encodings the system adds
  MemoryReader reader{bytes};
  ParserCtxtPtr ctxt(xmlCreateIOParserCtxt(
      nullptr, nullptr, ReadMemory, nullptr, &reader, XML_CHAR_ENCODING_NONE));
  if (!ctxt) return std::nullopt;   // the parse itself reports what is wrong
  ctxt->sax->serror = IgnoreFault;  // the parse itself reports any fault
  const ContextFreeFaults decoderFaults(nullptr, IgnoreFault);
  TakeEncoding(ctxt.get());
  AttributeCount count(MaxAttributesPerElement, ctxt->input->line);
  for (;;) {
    xmlParserInput* input = ctxt->input;
    const auto* start = reinterpret_cast<const char*>(input->cur);
    if (!count.Feed({start, static_cast<std::size_t>(input->end - input->cur)}))
      return CrowdedElement{count.Line(), count.Source()};
    input->cur = input->end;
    xmlParserInputShrink(input);
    if (input->cur == input->end && xmlParserInputGrow(input, Chunk) <= 0) return std::nullopt;
  }
}

bool HoldsCrowdedElement(std::string_view text) {
  return !AttributeCount(MaxAttributesPerElement, 0).Feed(text);
}
