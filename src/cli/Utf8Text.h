#pragma once
// Checking and mending UTF-8 that comes from outside: the input and the arguments.

#include <string>
#include <string_view>

// True when `bytes` are well-formed UTF-8: shortest forms only, no surrogates, nothing above
// U+10FFFF.
bool IsUtf8(std::string_view bytes);

// `bytes` with every sequence that is not well-formed UTF-8 replaced by U+FFFD, for showing.
std::string MendedUtf8(std::string_view bytes);
