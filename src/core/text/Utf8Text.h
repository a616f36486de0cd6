#pragma once
// Checks on texts that must be UTF-8.

#include <string>
#include <string_view>

// Whether `text` is well-formed UTF-8 (RFC 3629: no overlong forms, no surrogates, at most
// U+10FFFF).
bool IsWellFormedUtf8(std::string_view text);

// `text` with every byte that does not start a well-formed sequence replaced by U+FFFD, for
// showing text that came from outside.
std::string MendedUtf8(std::string_view text);
