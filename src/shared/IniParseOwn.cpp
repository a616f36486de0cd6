/*
 * Reads INI text line by line through the caller's reader and passes each value to the handler.
 * The current section and the last name carry over between lines, which is how an indented line
 * finds the value it continues. A fault does not stop the loop: the first one's line number is
 * kept and returned at the end.
 */
#include <array>
#include <string>
#include <string_view>

#include "IniParse.h"

namespace {

constexpr std::string_view Spaces = " \t\r\n\f\v";

std::string_view Trimmed(std::string_view text) {
  const size_t start = text.find_first_not_of(Spaces);
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(Spaces) - start + 1);
}

// The text before a ";" that follows white space.
std::string_view WithoutComment(std::string_view value) {
  // Starts at 1 because the character before the ";" is looked at: " a ;b" gives " a ", while
  // "a;b" stays whole.
  for (size_t i = 1; i < value.size(); ++i)
    if (value[i] == ';' && Spaces.find(value[i - 1]) != std::string_view::npos)
      return value.substr(0, i);
  return value;
}

}  // namespace

int ParseIni(IniReader reader, void* stream, IniHandler handler, void* user) {
  std::array<char, IniMaxLine> buffer{};
  std::string section;
  std::string previousName;
  int line = 0;
  int firstFault = 0;
  const auto fault = [&] {
    if (firstFault == 0) firstFault = line;
  };
  while (reader(buffer.data(), IniMaxLine, stream)) {
    std::string_view text(buffer.data());
    // Blank and comment lines are counted too, so the number matches the line in the file.
    if (++line == 1 && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const bool indented = !text.empty() && Spaces.find(text.front()) != std::string_view::npos;
    const std::string_view content = Trimmed(text);
    if (content.empty() || content.front() == ';' || content.front() == '#') continue;
    // Tested before "[", so an indented "[x]" below a value continues that value and opens no
    // section.
    if (indented && !previousName.empty()) {
      const std::string value(Trimmed(WithoutComment(content)));
      if (!handler(user, section.c_str(), previousName.c_str(), value.c_str())) fault();
    } else if (content.front() == '[') {
      const size_t end = content.find(']');
      if (end == std::string_view::npos) {
        fault();
        continue;
      }
      section = content.substr(1, end - 1);
      // Without this, an indented line under the new header would continue a name from the section
      // before.
      previousName.clear();
    } else {
      const size_t separator = content.find_first_of("=:");
      if (separator == std::string_view::npos) {
        fault();
        continue;
      }
      previousName = Trimmed(content.substr(0, separator));
      const std::string value(Trimmed(WithoutComment(content.substr(separator + 1))));
      if (!handler(user, section.c_str(), previousName.c_str(), value.c_str())) fault();
    }
  }
  return firstFault;
}
