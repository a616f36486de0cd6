#pragma once
// Texts of the protocols' own vocabulary (header names, media types, XML names): ASCII letter
// case, whatever the process's locale says, and header bytes read as ISO-8859-1.

#include <string>
#include <string_view>

constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);

// Header bytes, which HTTP and MIME read as ISO-8859-1, as UTF-8 for a message.
std::string Latin1ToUtf8(std::string_view bytes);

// `text` without the carriage returns and line feeds at its end.
std::string_view WithoutLineEnds(std::string_view text);
