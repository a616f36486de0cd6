#include "xml/DecodedText.h"

#include <libxml/encoding.h>
#include <libxml/tree.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "text/AsciiText.h"
#include "xml/ContextFreeFaults.h"

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::size_t Piece = 64 * 1024;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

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
    while (!declaration.empty() && IsBlank(declaration.front())) declaration.remove_prefix(1);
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

void IgnoreFault(void*, XmlFault) {}

struct BufferDeleter {
  void operator()(xmlBuffer* buffer) const { xmlBufferFree(buffer); }
};
using BufferPtr = std::unique_ptr<xmlBuffer, BufferDeleter>;

struct HandlerCloser {
  void operator()(xmlCharEncodingHandler* handler) const { xmlCharEncCloseFunc(handler); }
};
using HandlerPtr = std::unique_ptr<xmlCharEncodingHandler, HandlerCloser>;

// The encoding libxml2 tells from the first four bytes (a byte-order mark, or "<?" as UTF-16,
// UCS-4 or EBCDIC); NONE when they tell nothing.
xmlCharEncoding FirstBytesEncoding(std::string_view bytes) {
  return xmlDetectCharEncoding(reinterpret_cast<const unsigned char*>(bytes.data()),
                               static_cast<int>(std::min<std::size_t>(bytes.size(), 4)));
}

// The decoder libxml2 takes for `bytes`: the one its first bytes call for, else the one its
// declaration names.
HandlerPtr DecoderFor(std::string_view bytes) {
  const xmlCharEncoding detected = FirstBytesEncoding(bytes);
  if (detected != XML_CHAR_ENCODING_NONE && detected != XML_CHAR_ENCODING_UTF8)
    return HandlerPtr(xmlGetCharEncodingHandler(detected));
  const auto name = DeclaredEncoding(bytes);
  if (!name || *name == "?") return nullptr;
  return HandlerPtr(xmlFindCharEncodingHandler(std::string(*name).c_str()));
}

}  // namespace

bool ReadsAsUtf8(std::string_view bytes) {
  if (bytes.starts_with(Utf8Mark)) bytes.remove_prefix(Utf8Mark.size());
  const xmlCharEncoding detected = FirstBytesEncoding(bytes);
  if (detected != XML_CHAR_ENCODING_NONE && detected != XML_CHAR_ENCODING_UTF8) return false;
  const auto encoding = DeclaredEncoding(bytes);
  return !encoding || EqualsIgnoringAsciiCase(*encoding, "UTF-8") ||
         EqualsIgnoringAsciiCase(*encoding, "UTF8");
}

void DecodeDocument(std::string_view bytes, const std::function<bool(std::string_view)>& take) {
  if (ReadsAsUtf8(bytes)) {
    if (bytes.starts_with(Utf8Mark)) bytes.remove_prefix(Utf8Mark.size());
    take(bytes);
    return;
  }
  const HandlerPtr decoder = DecoderFor(bytes);
  const BufferPtr in(xmlBufferCreate());
  const BufferPtr out(xmlBufferCreate());
  if (!decoder || !in || !out) return;
  const ContextFreeFaults quiet(nullptr, IgnoreFault);  // the parse reports what cannot be decoded
  bool first = true;
  for (;;) {
    const std::size_t room = Piece - std::min<std::size_t>(Piece, xmlBufferLength(in.get()));
    const std::string_view next = bytes.substr(0, room);
    bytes.remove_prefix(next.size());
    xmlBufferAdd(in.get(), reinterpret_cast<const xmlChar*>(next.data()),
                 static_cast<int>(next.size()));
    const int before = xmlBufferLength(in.get());
    if (before == 0) return;
    xmlBufferEmpty(out.get());
    xmlCharEncInFunc(decoder.get(), out.get(), in.get());
    std::string_view decoded(reinterpret_cast<const char*>(xmlBufferContent(out.get())),
                             static_cast<std::size_t>(xmlBufferLength(out.get())));
    if (std::exchange(first, false) && decoded.starts_with(Utf8Mark))
      decoded.remove_prefix(Utf8Mark.size());  // the byte-order mark, decoded
    if (!decoded.empty() && !take(decoded)) return;
    if (xmlBufferLength(in.get()) == before) return;  // a byte the decoder cannot take
  }
}
