#include "transport/TransportErrorText.h"

std::string TransportErrorText(CURLcode code, std::string_view errorBuffer) {
  std::string text(errorBuffer.empty() ? std::string_view(curl_easy_strerror(code)) : errorBuffer);
  if (text.size() > 255) text.resize(255);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  return text;
}
