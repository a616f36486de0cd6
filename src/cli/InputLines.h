#pragma once
// The AuthIDs of standard input, one a line.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class InputLines {
 public:
  // Reads up to `size` bytes into `buffer`; 0 at the end of the input.
  using Source = std::function<size_t(char* buffer, size_t size)>;

  explicit InputLines(Source source) : source_(std::move(source)) {}

  // The next line without its ending (LF, or CR LF; a CR that ends the input goes too), as the
  // bytes it holds; an empty line is an empty text, and a last line without an ending counts.
  // Nothing once the input has ended. Every byte of the input is looked at once, however long
  // its lines are.
  std::optional<std::string> Next();

  // The bytes handed out in lines so far, their endings included.
  size_t Consumed() const { return consumed_; }

 private:
  bool Fill();

  Source source_;
  std::string buffer_;
  size_t start_ = 0;    // where the next line begins in buffer_
  size_t scanned_ = 0;  // up to where buffer_ is known to hold no LF after start_
  size_t consumed_ = 0;
  bool ended_ = false;
};
