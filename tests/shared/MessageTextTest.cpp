#include "MessageText.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(MessageText, AddsAPeriodOnlyAfterCharactersThatSortAfterIt) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Not Found", "Not Found."},
      {"code 404", "code 404."},
      {"done.", "done."},
      {"quoted '", "quoted '"},
      {"trailing space ", "trailing space "},
      {"bang!", "bang!"},
      {"paren)", "paren)"},
      {"slash/", "slash/."},
      {"", ""},
      {"中文", "中文."},
      {"\xF0\xA0\x80\x80", "\xF0\xA0\x80\x80."},
      {"line\r\n", "line\r\n"},
      {"Unable to retrieve the URL endpoint for Service/Port 'A'/'B' from WSDL 'C'",
       "Unable to retrieve the URL endpoint for Service/Port 'A'/'B' from WSDL 'C'"},
  };
  for (const auto& [message, shown] : cases) EXPECT_EQ(MessageText(message), shown) << message;
}
