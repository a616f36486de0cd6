#pragma once
// Counts the attributes of every start tag, namespace declarations included, in one pass over
// UTF-8 markup read piece by piece: libxml2's work on one element grows with the square of its
// attributes, so a crowded element is found before libxml2 sees it.

#include <array>
#include <cstddef>
#include <string_view>

class AttributeCount {
 public:
  // Refuses a start tag with more than `limit` attributes. `line` is the line the markup starts on.
  AttributeCount(std::size_t limit, int line);

  // Reads the next piece of the markup; false once a start tag has gone over the limit, after
  // which Line() tells where.
  bool Feed(std::string_view piece);

  int Line() const { return line_; }

 private:
  enum class State {
    Text,
    Open,          // after "<"
    OpenBang,      // after "<!"
    OpenBangDash,  // after "<!-"
    StartTag,
    OtherTag,  // an end tag: up to its ">"
    Comment,
    Instruction,
    CData,
    Declaration,  // "<!DOCTYPE" and its internal subset
  };
  bool Take(char c);
  void TakeInText(char c);
  void TakeAfterOpen(char c);
  bool InQuote(char c);
  bool TakeInStartTag(char c);
  void TakeInDeclaration(char c);
  void Close(char c, std::string_view end);

  std::size_t limit_;
  int line_;
  State state_ = State::Text;
  State outer_ = State::Text;  // where a comment or instruction returns to
  char quote_ = 0;             // the open quote inside a tag or declaration
  std::size_t attributes_ = 0;
  std::array<char, 2> previous_{};  // the last two characters of a comment, instruction or CDATA
  int depth_ = 0;                   // brackets open in a declaration
};
