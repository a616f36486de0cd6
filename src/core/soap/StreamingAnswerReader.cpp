#include "soap/StreamingAnswerReader.h"

#include <libxml/parserInternals.h>

#include <algorithm>
#include <climits>

#include "soap/AnswerPass.h"
#include "xml/ContextFreeFaults.h"
#include "xml/CrowdedElement.h"
#include "xml/ParserContext.h"
#include "xml/XmlDocument.h"
#include "xml/XmlText.h"

namespace {

AnswerPass& Pass(void* data) { return *static_cast<AnswerPass*>(data); }

// Each callback hands its event to the pass; no exception goes back into libxml2.
template <typename Event>
void Deliver(void* data, Event event) {
  try {
    event(Pass(data));
  } catch (...) {
    Pass(data).Park(std::current_exception());
  }
}

void OnStart(void* data, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri,
             int namespaces, const xmlChar**, int attributes, int, const xmlChar** values) {
  const ElementStart element{XmlView(name), XmlView(prefix), XmlView(uri), namespaces, attributes,
                             values};
  Deliver(data, [&](AnswerPass& pass) { pass.Start(element); });
}

void OnEnd(void* data, const xmlChar*, const xmlChar*, const xmlChar*) {
  Deliver(data, [](AnswerPass& pass) { pass.End(); });
}

std::string_view Chars(const xmlChar* text, int length) {
  return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)};
}

void OnText(void* data, const xmlChar* text, int length) {
  Deliver(data, [&](AnswerPass& pass) { pass.Text(Chars(text, length)); });
}

void OnCData(void* data, const xmlChar* text, int length) {
  Deliver(data, [&](AnswerPass& pass) { pass.CData(Chars(text, length)); });
}

void OnComment(void* data, const xmlChar*) {
  Deliver(data, [](AnswerPass& pass) { pass.Comment(); });
}

void OnInstruction(void* data, const xmlChar*, const xmlChar*) {
  Deliver(data, [](AnswerPass& pass) { pass.Instruction(); });
}

// A DOCTYPE may declare entities and defaults: the tree reader deals with it.
void OnDoctype(void* data, const xmlChar*, const xmlChar*, const xmlChar*) {
  Deliver(data, [](AnswerPass& pass) { pass.Decline(); });
}

// A fault leaves the answer to the tree reader, which reports it.
void OnFault(void* data, xmlErrorPtr error) {
  if (error && error->level >= XML_ERR_ERROR) static_cast<AnswerPass*>(data)->Decline();
}

xmlSAXHandler Handler() {
  xmlSAXHandler handler{};
  handler.initialized = XML_SAX2_MAGIC;
  handler.startElementNs = OnStart;
  handler.endElementNs = OnEnd;
  handler.characters = OnText;
  handler.ignorableWhitespace = OnText;
  handler.cdataBlock = OnCData;
  handler.comment = OnComment;
  handler.processingInstruction = OnInstruction;
  handler.internalSubset = OnDoctype;
  handler.serror = OnFault;
  return handler;
}

// Hands the parser the next piece of a large message; it keeps only what it has not read yet.
int ReadPiece(void* unread, char* buffer, int room) {
  auto& rest = *static_cast<std::string_view*>(unread);
  const std::size_t length = std::min(rest.size(), static_cast<std::size_t>(room));
  rest.copy(buffer, length);
  rest.remove_prefix(length);
  return static_cast<int>(length);
}

// Whether the message starts as UTF-8 does (its byte-order mark, or "<" and a byte other than
// NUL), where a decoder chosen by the first bytes would decode the rest only as more input is
// asked for.
bool StartsAsUtf8(std::string_view message) {
  if (message.starts_with("\xEF\xBB\xBF")) return true;
  return message.size() >= 2 && message[0] == '<' && message[1] != '\0';
}

// A large message is handed over in pieces, so that no copy of it is made, and so is one that
// starts in another encoding. A whole copy has nothing more to read: without a read callback the
// parser does not ask for more input at each step, which costs more than the copy. (The
// parser's limit on a lookahead of 10 MB, which comes with a missing callback, lies far above
// the copy's size.)
xmlParserInputBuffer* MessageInput(std::string_view& unread, bool large) {
  if (large || !StartsAsUtf8(unread))
    return xmlParserInputBufferCreateIO(ReadPiece, nullptr, &unread, XML_CHAR_ENCODING_NONE);
  xmlParserInputBuffer* buffer = xmlParserInputBufferCreateMem(
      unread.data(), static_cast<int>(unread.size()), XML_CHAR_ENCODING_NONE);
  if (buffer) buffer->readcallback = nullptr;
  return buffer;
}

// Whether bytes of the message were never decoded, so never read: libxml2 decodes a copy whose
// declaration names another encoding only as far as it did when it switched to it (180 bytes),
// since a copy is never asked for more input. The parse may have ended well-formed before them.
bool LeftUndecoded(const xmlParserCtxt& parser) {
  const xmlParserInput* input = parser.input;
  return input && input->buf && input->buf->raw && xmlBufUse(input->buf->raw) > 0;
}

bool PushMessage(xmlParserCtxt* parser, std::string_view& unread, bool large) {
  xmlParserInputBuffer* buffer = MessageInput(unread, large);
  if (!buffer) return false;
  xmlParserInput* input = xmlNewIOInputStream(parser, buffer, XML_CHAR_ENCODING_NONE);
  if (!input) {
    xmlFreeParserInputBuffer(buffer);
    return false;
  }
  return inputPush(parser, input) >= 0;
}

// The pass over `soapMessage`; `writable`, the same bytes when their pages may be given back.
std::optional<std::unique_ptr<ResultInfo>> Read(std::string_view soapMessage, char* writable,
                                                std::size_t copiedLimit) {
  // An element libxml2 would take too long over is left to the tree reader, which reports it.
  if (soapMessage.empty() || soapMessage.size() > static_cast<std::size_t>(INT_MAX) ||
      FindCrowdedElement(soapMessage))
    return std::nullopt;
  PrepareXmlParser();
  xmlParserCtxt* parser = ThreadParserContext();
  if (!parser) return std::nullopt;
  const bool large = soapMessage.size() > copiedLimit;
  AnswerPass pass(parser, {.bytes = soapMessage, .writable = writable}, large);
  *parser->sax = Handler();
  parser->userData = &pass;
  xmlCtxtUseOptions(parser, XmlParseOptions);
  std::string_view unread = soapMessage;
  if (!PushMessage(parser, unread, large)) return std::nullopt;
  const ContextFreeFaults decoderFaults(&pass, OnFault);
  xmlParseDocument(parser);
  if (LeftUndecoded(*parser)) pass.Decline();
  return pass.Outcome();
}

}  // namespace

std::optional<std::unique_ptr<ResultInfo>> ReadCommonAnswer(std::string_view soapMessage,
                                                            std::size_t copiedLimit) {
  return Read(soapMessage, nullptr, copiedLimit);
}

std::optional<std::unique_ptr<ResultInfo>> ReadCommonAnswerGivingBack(std::string& soapMessage,
                                                                      std::size_t copiedLimit) {
  return Read(soapMessage, soapMessage.data(), copiedLimit);
}
