#pragma once
// A field of a large answer kept as the range of the answer's bytes its text equals, each piece
// the parser delivers compared with the bytes at the range's end, and converted only once the
// pass has taken the answer: the pages of the answer under the range can then be given back to
// the system while it is converted, so that the answer and the record are never whole at once.
// A piece that differs from the bytes (a reference, a line end the parser changed, a byte
// another encoding decoded) ends the range; the field is converted text from there on.

#include <libxml/parser.h>

#include <cstddef>
#include <string>
#include <string_view>

// The large answer the fields are read from.
struct AnswerBytes {
  std::string_view bytes;
  char* writable = nullptr;  // the same bytes, when the pages under the ranges may be given back
  std::size_t used = 0;      // where the last range ends: a range starts there or later
};

struct FieldRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool ended = false;  // by a piece that differs; the field's text is converted

  // Takes `piece`, which `parser` has just delivered, into the range: when it equals the bytes at
  // the range's end, or, for the first piece, at the place the parser's position gives, after
  // every earlier range. False when it does not: the range ends, and `text` holds its bytes
  // converted, for the piece to be appended.
  bool Extend(std::string_view piece, const xmlParserCtxt& parser, AnswerBytes& answer,
              std::u16string& text);

  // Appends the range's bytes to `text` in steps; with writable bytes, the pages under what has
  // been converted are given back after each step, so they are not to be read again.
  void Convert(const AnswerBytes& answer, std::u16string& text) const;
};
