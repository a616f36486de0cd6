#include "transport/MimeBoundary.h"

#include <algorithm>
#include <cctype>
#include <string_view>

std::string MimeBoundaryOf(const std::string& contentType) {
  constexpr std::string_view kind = "multipart/related";
  constexpr std::string_view key = "boundary=";
  if (contentType.size() < kind.size() ||
      !std::equal(kind.begin(), kind.end(), contentType.begin(),
                  [](char k, char c) { return k == std::tolower(static_cast<unsigned char>(c)); }))
    return {};
  const std::size_t at = contentType.find(key);
  if (at == std::string::npos) return {};
  const std::string rest = contentType.substr(at + key.size());
  const std::size_t end = rest.find(';');
  return end == std::string::npos || end == 0 ? rest : rest.substr(0, end);
}
