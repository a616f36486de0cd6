#include "InputLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace std::string_literals;

namespace {

using Lines = std::vector<std::string>;

// `input` handed over at most `piece` bytes at a time.
InputLines::Source PiecesOf(const std::string& input, size_t piece) {
  return [&input, piece, at = size_t{0}](char* buffer, size_t size) mutable {
    const size_t count = std::min({size, piece, input.size() - at});
    std::memcpy(buffer, input.data() + at, count);
    at += count;
    return count;
  };
}

// Reads all lines of `input`, handed over at most `piece` bytes at a time.
Lines ReadAll(const std::string& input, size_t piece) {
  InputLines lines(PiecesOf(input, piece));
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
      {.name = "a CR inside is text", .input = "a\rb\nc", .lines = {"a\rb", "c"}},
      {.name = "a CR ending the input ends the line", .input = "a\nb\r", .lines = {"a", "b"}},
      {.name = "CR CR LF", .input = "a\r\r\n", .lines = {"a\r"}},
      {.name = "CR CR at the end", .input = "a\r\r", .lines = {"a\r"}},
      {.name = "a CR alone", .input = "\r", .lines = {""}},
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

// Each byte is looked at once: a long line handed over a byte at a time costs as much as one
// handed over at once (searching the whole line again for each piece would take hours here).
TEST(InputLines, ALongLineInSmallPiecesIsSplitInOnePass) {
  const std::string line(8 << 20, 'x');
  const Lines read = ReadAll(line + "\r\n" + line + "\nz", 1);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0], line);
  EXPECT_EQ(read[1], line);
  EXPECT_EQ(read[2], "z");
}

TEST(InputLines, CountsTheBytesHandedOutWithTheirEndings) {
  const std::string input = "ab\r\nc\nd";
  InputLines lines(PiecesOf(input, 2));
  std::vector<size_t> consumed;
  while (lines.Next()) consumed.push_back(lines.Consumed());
  EXPECT_EQ(consumed, (std::vector<size_t>{4, 6, 7}));
}
