#pragma once
// A document's bytes as libxml2 decodes them: UTF-8 read as it is, any other encoding (by its
// byte-order mark or first bytes, else by the name its declaration gives) through libxml2's own
// decoder for it.

#include <functional>
#include <string_view>

// Whether libxml2 reads `bytes` as UTF-8: no byte-order mark but UTF-8's, first bytes that are
// neither UTF-16 nor UCS-4 nor EBCDIC, and no declaration naming another encoding. A document
// that starts with white space or any other byte is such a document too.
bool ReadsAsUtf8(std::string_view bytes);

// Hands `take` the document as UTF-8, in pieces that end on a character's end, until `take`
// returns false, the bytes end, or a byte cannot be decoded (what came before it is handed over).
void DecodeDocument(std::string_view bytes, const std::function<bool(std::string_view)>& take);
