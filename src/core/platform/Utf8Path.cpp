/*
 * Converts through char8_t strings, which std::filesystem::path takes and gives as UTF-8 whatever
 * the locale or code page of the process.
 */
#include "platform/Utf8Path.h"

namespace platform {

std::filesystem::path PathOf(std::string_view name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string AbsoluteName(const std::string& name) {
  return Utf8Of(std::filesystem::absolute(PathOf(name)));
}

}  // namespace platform
