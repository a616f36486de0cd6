/*
 * Picks libcurl's text for a failure, cutting before trimming so that the cut leaves no trailing
 * line end.
 */
#include "transport/TransportErrorText.h"

#include "text/AsciiText.h"

std::string TransportErrorText(CURLcode code, std::string_view errorBuffer) {
  const std::string_view text =
      errorBuffer.empty() ? std::string_view(curl_easy_strerror(code)) : errorBuffer;
  return std::string(WithoutLineEnds(text.substr(0, 255)));
}
