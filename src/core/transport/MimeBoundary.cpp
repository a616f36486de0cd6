/*
 * Cuts the boundary out of a multipart/related Content-Type by plain text search, without parsing
 * its parameters.
 */
#include "transport/MimeBoundary.h"

#include <string_view>

#include "text/AsciiText.h"

std::string MimeBoundaryOf(const std::string& contentType) {
  constexpr std::string_view kind = "multipart/related";
  constexpr std::string_view key = "boundary=";
  if (!StartsWithIgnoringAsciiCase(contentType, kind)) return {};
  const std::size_t at = contentType.find(key);
  if (at == std::string::npos) return {};
  const std::string rest = contentType.substr(at + key.size());
  const std::size_t end = rest.find(';');
  // Without a later ";" the boundary runs to the end: "boundary=ab" and "boundary=ab; type=x" both
  // give "ab".
  return end == std::string::npos || end == 0 ? rest : rest.substr(0, end);
}
