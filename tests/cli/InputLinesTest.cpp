#include "InputLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace std::string_literals;

namespace {

using Lines = std::vector<std::string>;

// Reads all lines of `input`, handed over at most `piece` bytes at a time.
Lines ReadAll(const std::string& input, size_t piece) {
  size_t at = 0;
  InputLines lines([&](char* buffer, size_t size) {
    const size_t count = std::min({size, piece, input.size() - at});
    std::memcpy(buffer, input.data() + at, count);
    at += count;
    return count;
  });
  Lines read;
  while (std::optional<std::string> line = lines.Next()) read.push_back(*line);
  return read;
}

struct LinesCase {
  const char* name;
  std::string input;
  Lines lines;
};

}  // namespace

TEST(InputLines, LineEndsAreLfOrCrLfAndTheLastLineNeedsNone) {
  const std::vector<LinesCase> cases = {
      {.name = "no input", .input = "", .lines = {}},
      {.name = "one line without an ending", .input = "a", .lines = {"a"}},
      {.name = "one line", .input = "a\n", .lines = {"a"}},
      {.name = "CR LF, last without", .input = "a\r\nb", .lines = {"a", "b"}},
      {.name = "empty lines", .input = "\n\r\n\n", .lines = {"", "", ""}},
      {.name = "a CR alone is text", .input = "a\rb\nc\r", .lines = {"a\rb", "c\r"}},
      {.name = "CR CR LF", .input = "a\r\r\n", .lines = {"a\r"}},
      {.name = "bytes as they are", .input = "\xff\t\x00z\n"s, .lines = {"\xff\t\x00z"s}},
      {.name = "longer than a read", .input = std::string(200000, 'x') + "\ny",
       .lines = {std::string(200000, 'x'), "y"}},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAll(c.input, 1), c.lines);
    EXPECT_EQ(ReadAll(c.input, 1 << 20), c.lines);
  }
}
