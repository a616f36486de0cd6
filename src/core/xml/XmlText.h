#pragma once
// Texts between libxml2, which holds UTF-8 as NUL-terminated xmlChar, and the standard library.

#include <libxml/xmlstring.h>

#include <cstddef>
#include <string>
#include <string_view>

// `text` as libxml2 reads it, up to the NUL that std::string keeps after its last character.
inline const xmlChar* XmlChars(const std::string& text) {
  return reinterpret_cast<const xmlChar*>(text.c_str());
}

// A literal, which ends in its NUL.
template <std::size_t N>
const xmlChar* XmlChars(const char (&literal)[N]) {
  return reinterpret_cast<const xmlChar*>(literal);
}

// A text of libxml2's, read where it lies; empty for none.
inline std::string_view XmlView(const xmlChar* text) {
  return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}
