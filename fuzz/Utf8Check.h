#pragma once
// The messages of errors are UTF-8: a target aborts on one that is not.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "text/Utf8Text.h"

inline void CheckMessageIsUtf8(std::string_view message) {
  if (IsWellFormedUtf8(message)) return;
  std::fprintf(stderr, "error message is not UTF-8: ");
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      std::fputc(c, stderr);
    } else {
      std::fprintf(stderr, "\\x%02X", byte);
    }
  }
  std::fputc('\n', stderr);
  std::abort();
}
