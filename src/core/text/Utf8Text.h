#pragma once
// Checks on texts that must be UTF-8.

#include <string_view>

// Whether `text` is well-formed UTF-8 (RFC 3629: no overlong forms, no surrogates, at most
// U+10FFFF).
bool IsWellFormedUtf8(std::string_view text);
