/*
 * Converts between UTF-16 and UTF-8. Outgoing text passes through one loop that joins surrogate
 * pairs and refuses characters XML cannot carry, so measuring, escaping and plain conversion agree
 * on what is accepted. Incoming text is expected to be well-formed already and is decoded without
 * such checks.
 */
#include "soap/Utf16Text.h"

#include <cstdio>

#include "Errors.h"

namespace {

// No upper limit is tested, because a UTF-16 unit ends at U+FFFF and joined pairs skip this check.
bool IsXmlChar(char32_t c) {
  if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  return c != 0xFFFE && c != 0xFFFF;
}

[[noreturn]] void RefuseCharacter(char32_t c, size_t position) {
  // The fixed text takes 51 characters, the code point 4 and a 64-bit position at most 20, so 96
  // bytes are enough.
  char message[96];
  std::snprintf(message, sizeof message,
                "The character U+%04X at position %zu cannot be sent in XML",
                static_cast<unsigned>(c), position);
  throw Exception(message);
}

// The top bits go into the lead byte and six bits into each following byte: U+20AC becomes E2 82
// AC.
void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Calls `take` with each character of `text`, a surrogate pair joined into one; refuses the
// first character XML 1.0 cannot carry.
template <typename Take>
void ForEachXmlChar(std::u16string_view text, Take take) {
  size_t position = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Counts characters rather than units, so a surrogate pair advances the reported position by
    // one.
    ++position;
    char32_t c = text[i];
    const bool high = c >= 0xD800 && c <= 0xDBFF;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600 in hexadecimal. The increment consumes
      // the low half, which would otherwise be refused as a lone surrogate in the next round.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (!IsXmlChar(c)) {
      RefuseCharacter(c, position);
    }
    take(c);
  }
}

// The limits must match the branches of AppendUtf8, or the measured size would differ from the
// bytes written.
size_t Utf8Size(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// The markup that stands for `c` in element content, as libxml2 writes it; empty for the
// characters written as themselves.
std::string_view ContentEscape(char32_t c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    // A parser turns a bare carriage return into a line feed, so only the reference brings it
    // through unchanged.
    case '\r':
      return "&#13;";
    default:
      return {};
  }
}

}  // namespace

std::string XmlCharsToUtf8(std::u16string_view text) {
  std::string out;
  // One unit needs at most three bytes and a pair needs four for two units, so the string does not
  // grow again.
  out.reserve(text.size() * 3);
  ForEachXmlChar(text, [&](char32_t c) { AppendUtf8(c, out); });
  return out;
}

size_t XmlContentSize(std::u16string_view text) {
  size_t size = 0;
  ForEachXmlChar(text, [&](char32_t c) {
    const std::string_view escape = ContentEscape(c);
    // For "a<é" this adds 1, 4 and 2, giving 7.
    size += escape.empty() ? Utf8Size(c) : escape.size();
  });
  return size;
}

// On a refusal, `out` keeps the characters appended before the refused one.
void AppendXmlContent(std::u16string_view text, std::string& out) {
  ForEachXmlChar(text, [&](char32_t c) {
    const std::string_view escape = ContentEscape(c);
    if (escape.empty()) {
      AppendUtf8(c, out);
    } else {
      out += escape;
    }
  });
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // UTF-16 never needs more units than UTF-8 has bytes.
  out.reserve(text.size());
  AppendUtf16(text, out);
  return out;
}

void AppendUtf16(std::string_view text, std::u16string& out) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    const size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    // The bound on i + k keeps a sequence cut off at the end from being read past the text.
    for (size_t k = 1; k < length && i + k < text.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    i += length;
    if (c < 0x10000) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      // The reverse of the joining above: 1F600 less 10000 is F600, which splits into D83D and
      // DE00.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
  }
}
