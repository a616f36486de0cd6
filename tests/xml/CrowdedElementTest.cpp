// Refusing an element over the attribute limit, whatever the document's encoding: the count of
// "=" bytes that spares most documents the scan must not hide one whose "=" is written otherwise.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Errors.h"
#include "xml/CrowdedElement.h"
#include "xml/XmlDocument.h"

namespace {

// An element with `count` attributes, each "=" written as `equals`.
std::string Element(int count, const std::string& equals = "=", const std::string& value = "'v'") {
  std::string element = "<x";
  for (int i = 0; i < count; ++i) element += " a" + std::to_string(i) + equals + value;
  return element + "/>";
}

std::string Utf16Le(const std::string& ascii) {
  std::string wide = "\xFF\xFE";
  for (const char c : ascii) wide += std::string{c, '\0'};
  return wide;
}

TEST(CrowdedElement, IsFoundInEveryEncodingAndOnlyOverTheLimit) {
  struct Case {
    const char* name;
    std::string document;
    bool crowded;
  };
  const int over = static_cast<int>(MaxAttributesPerElement) + 1;
  const int limit = static_cast<int>(MaxAttributesPerElement);
  const Case cases[] = {
      {"UTF-8 at the limit", "<?xml version='1.0' encoding='utf-8'?>" + Element(limit), false},
      {"UTF-8 over the limit", "<?xml version='1.0'?>" + Element(over), true},
      {"no declaration, over", Element(over), true},
      {"UTF-16 over the limit", Utf16Le(Element(over)), true},
      {"UTF-7, its \"=\" written +AD0-",
       "<?xml version='1.0' encoding='UTF-7'?>" + Element(over, "+AD0-"), true},
      {"UTF-7 at the limit", "<?xml version='1.0' encoding='UTF-7'?>" + Element(limit, "+AD0-"),
       false},
      {"elements at the limit, more \"=\" than it in all",
       "<r>" + Element(limit) + Element(limit) + "</r>", false},
      {"over the limit after one at it", "<r>" + Element(limit) + Element(over) + "</r>", true},
      {"over the limit, its values holding \">\"", Element(over, "=", "'>'"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string failure;
    try {
      ParseXmlDocument(c.document);
    } catch (const EDOMParseError& error) {
      failure = error.Message();
    }
    EXPECT_EQ(failure.starts_with(CrowdedElementReason()), c.crowded) << failure;
  }
}

// The scan that runs before a libxml2 whose parse is quadratic on many attributes: it must read
// every document that libxml2 reads, white space before the root included.
TEST(CrowdedElement, ScanFindsTheLineOfTheFirstOneOverTheLimit) {
  const int over = static_cast<int>(MaxAttributesPerElement) + 1;
  const struct {
    const char* name;
    std::string document;
    std::optional<int> line;
  } cases[] = {
      {"at the start", Element(over), 1},
      {"after a line break", "\n" + Element(over), 2},
      {"after blanks", " \t" + Element(over), 1},
      {"after a comment", "<!-- c -->\r\n\r\n" + Element(over), 3},
      {"UTF-16 on its second line", Utf16Le("<?xml version='1.0'?>\n" + Element(over)), 2},
      {"none over the limit", "\n" + Element(over - 1), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindCrowdedElement(c.document), c.line);
  }
}

}  // namespace
