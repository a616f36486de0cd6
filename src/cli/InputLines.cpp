#include "InputLines.h"

#include <utility>

namespace {

constexpr size_t ChunkSize = 64 * 1024;

}  // namespace

std::optional<std::string> InputLines::Next() {
  size_t end = buffer_.find('\n', scanned_);
  while (end == std::string::npos) {
    scanned_ = buffer_.size();
    if (!Fill()) break;
    end = buffer_.find('\n', scanned_);
  }
  if (end == std::string::npos && start_ == buffer_.size()) return std::nullopt;
  const size_t next = end == std::string::npos ? buffer_.size() : end + 1;
  if (end == std::string::npos) end = buffer_.size();
  if (end > start_ && buffer_[end - 1] == '\r') --end;
  consumed_ += next - start_;
  std::string line;
  if (start_ == 0 && next == buffer_.size()) {  // a line as long as the buffer is not copied
    line = std::exchange(buffer_, {});
    line.resize(end);
    start_ = scanned_ = 0;
    return line;
  }
  line = buffer_.substr(start_, end - start_);
  start_ = scanned_ = next;
  return line;
}

// Appends a chunk of input, dropping the lines already handed out; false at the end.
bool InputLines::Fill() {
  if (ended_) return false;
  buffer_.erase(0, start_);
  scanned_ -= start_;
  start_ = 0;
  char chunk[ChunkSize];
  const size_t got = source_(chunk, ChunkSize);
  buffer_.append(chunk, got);
  ended_ = got == 0;
  return !ended_;
}
