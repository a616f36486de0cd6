#pragma once
// The standard reason phrases of HTTP status codes.

#include <string_view>

// The reason phrase RFC 9110 (or RFC 6585) gives `status`, for the codes of 300 and above; empty
// for a code they do not name.
std::string_view StandardReason(long status);
