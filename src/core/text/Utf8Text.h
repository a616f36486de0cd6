#pragma once
// Checks on texts that must be UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

// Whether `text` is well-formed UTF-8 (RFC 3629: no overlong forms, no surrogates, at most
// U+10FFFF).
bool IsWellFormedUtf8(std::string_view text);

// The length of the well-formed UTF-8 sequence at the start of `text` (RFC 3629), or 0 when there
// is none or `text` is empty.
size_t Utf8SequenceLength(std::string_view text);

// `text` with every byte that does not start a well-formed sequence replaced by U+FFFD, for
// showing text that came from outside.
std::string MendedUtf8(std::string_view text);
