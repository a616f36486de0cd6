#pragma once

#include <string_view>

// The body of the first part of a multipart/related answer whose boundary is `boundary`.
std::string_view FirstMimePartBody(std::string_view answer, std::string_view boundary);
