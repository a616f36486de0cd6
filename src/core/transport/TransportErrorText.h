#pragma once
// libcurl's own text for a failed transfer, as the transport error shows it.

#include <curl/curl.h>

#include <string>
#include <string_view>

// The error buffer's text when libcurl filled it, else its text for `code`; at most 255
// characters, with trailing carriage returns and line feeds removed.
std::string TransportErrorText(CURLcode code, std::string_view errorBuffer);
