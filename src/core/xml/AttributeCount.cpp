#include "xml/AttributeCount.h"

AttributeCount::AttributeCount(std::size_t limit, int line) : limit_(limit), line_(line) {}

bool AttributeCount::Feed(std::string_view piece) {
  for (const char c : piece) {
    if (c == '\n') ++line_;
    if (!Take(c)) return false;
  }
  return true;
}

bool AttributeCount::Take(char c) {
  switch (state_) {
    case State::Text:
      TakeInText(c);
      return true;
    case State::Open:
    case State::OpenBang:
    case State::OpenBangDash:
      TakeAfterOpen(c);
      return true;
    case State::StartTag:
      return TakeInStartTag(c);
    case State::OtherTag:
      if (c == '>') state_ = State::Text;
      return true;
    case State::Comment:
      Close(c, "-->");
      return true;
    case State::Instruction:
      Close(c, "?>");
      return true;
    case State::CData:
      Close(c, "]]>");
      return true;
    case State::Declaration:
      TakeInDeclaration(c);
      return true;
  }
  return true;
}

void AttributeCount::TakeInText(char c) {
  if (c != '<') return;
  state_ = State::Open;
  outer_ = State::Text;
}

// What follows "<" (in a declaration's internal subset, only comments and instructions matter).
void AttributeCount::TakeAfterOpen(char c) {
  const bool inText = outer_ == State::Text;
  previous_ = {};
  if (state_ == State::Open && c == '!') {
    state_ = State::OpenBang;
  } else if (state_ == State::Open && c == '?') {
    state_ = State::Instruction;
  } else if (state_ == State::Open && inText) {
    state_ = c == '/' ? State::OtherTag : State::StartTag;
    attributes_ = 0;
    quote_ = 0;
  } else if (state_ == State::OpenBang && c == '-') {
    state_ = State::OpenBangDash;
  } else if (state_ == State::OpenBang && c == '[' && inText) {
    state_ = State::CData;
  } else if (state_ == State::OpenBangDash && c == '-') {
    state_ = State::Comment;
  } else {
    state_ = State::Declaration;
    if (inText) {
      depth_ = 0;
      quote_ = 0;
    }
  }
}

// Follows the quotes of a tag or a declaration: true when `c` opens, closes or is inside one.
bool AttributeCount::InQuote(char c) {
  if (quote_ != 0) {
    if (c == quote_) quote_ = 0;
    return true;
  }
  if (c != '"' && c != '\'') return false;
  quote_ = c;
  return true;
}

bool AttributeCount::TakeInStartTag(char c) {
  if (InQuote(c)) return true;
  if (c == '=') return ++attributes_ <= limit_;
  if (c == '>') state_ = State::Text;
  return true;
}

// Entity values and default attributes of the internal subset are counted where libxml2
// declares them; here only the end of the declaration is found.
void AttributeCount::TakeInDeclaration(char c) {
  if (InQuote(c)) return;
  if (c == '[') {
    ++depth_;
  } else if (c == ']') {
    --depth_;
  } else if (c == '<' && depth_ > 0) {
    state_ = State::Open;
    outer_ = State::Declaration;
  } else if (c == '>' && depth_ <= 0) {
    state_ = State::Text;
  }
}

// Returns to the outer state once the last characters read are `end`.
void AttributeCount::Close(char c, std::string_view end) {
  const bool closes = c == end.back() && previous_[1] == end[end.size() - 2] &&
                      (end.size() < 3 || previous_[0] == end[0]);
  previous_ = {previous_[1], c};
  if (closes) state_ = outer_;
}
