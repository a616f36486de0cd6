#include "soap/FieldRange.h"

#include <algorithm>
#include <cstdint>

#include "platform/MemoryPages.h"
#include "soap/Utf16Text.h"

namespace {

// How much of a range is converted before the pages under it are given back.
constexpr std::size_t ConversionStep = std::size_t{1} << 18;

// Where `piece` would lie in the answer if the parser's input held the answer's bytes as they
// are: inside the input's buffer, or just before its position. Only a guess, against which the
// bytes are compared (a piece before the buffer wraps around to any offset).
std::size_t PlaceOf(std::string_view piece, const xmlParserCtxt& parser) {
  const xmlParserInput& input = *parser.input;
  const auto base = reinterpret_cast<std::uintptr_t>(input.base);
  auto at = reinterpret_cast<std::uintptr_t>(piece.data());
  if (at < base || at >= reinterpret_cast<std::uintptr_t>(input.end))
    at = reinterpret_cast<std::uintptr_t>(input.cur) - piece.size();
  return input.consumed + (at - base);
}

bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

bool FieldRange::Extend(std::string_view piece, const xmlParserCtxt& parser, AnswerBytes& answer,
                        std::u16string& text) {
  if (piece.empty()) return true;
  const bool first = begin == end;
  const std::size_t at = first ? PlaceOf(piece, parser) : end;
  const std::string_view bytes = answer.bytes;
  if (at >= answer.used && at <= bytes.size() && bytes.size() - at >= piece.size() &&
      bytes.compare(at, piece.size(), piece) == 0) {
    if (first) begin = at;
    end = answer.used = at + piece.size();
    return true;
  }
  ended = true;
  Convert(AnswerBytes{.bytes = bytes}, text);
  return false;
}

void FieldRange::Convert(const AnswerBytes& answer, std::u16string& text) const {
  text.reserve(text.size() + (end - begin));  // at most one UTF-16 unit per byte
  char* released = answer.writable ? answer.writable + begin : nullptr;
  for (std::size_t at = begin; at < end;) {
    std::size_t stop = std::min(end, at + ConversionStep);
    while (stop < end && IsContinuation(answer.bytes[stop])) --stop;  // characters stay whole
    AppendUtf16(answer.bytes.substr(at, stop - at), text);
    if (released) released = ReleasePages(released, answer.writable + stop);
    at = stop;
  }
}
