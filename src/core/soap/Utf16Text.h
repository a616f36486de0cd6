#pragma once
// Conversions between the UTF-16 texts of the contract and the UTF-8 texts of XML.

#include <string>
#include <string_view>

// `text` as UTF-8, refused with an Exception naming the code point and its 1-based position (in
// characters) when it holds a character XML 1.0 cannot carry: a control character other than tab,
// line feed and carriage return, a lone surrogate, U+FFFE or U+FFFF.
std::string XmlCharsToUtf8(std::u16string_view text);

// The size in bytes of `text` written by AppendXmlContent; refuses as XmlCharsToUtf8 does.
size_t XmlContentSize(std::u16string_view text);

// Appends `text` to `out` as UTF-8 element content: "&", "<", ">" and carriage return escaped,
// as libxml2's serialiser escapes them. Refuses as XmlCharsToUtf8 does.
void AppendXmlContent(std::u16string_view text, std::string& out);

// Well-formed UTF-8, as an XML parser delivers it, as UTF-16.
std::u16string Utf8ToUtf16(std::string_view text);

// Appends well-formed UTF-8 that ends on a character's end to `out` as UTF-16.
void AppendUtf16(std::string_view text, std::u16string& out);
