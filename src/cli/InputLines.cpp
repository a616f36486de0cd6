#include "InputLines.h"

namespace {

constexpr size_t ChunkSize = 64 * 1024;

}  // namespace

std::optional<std::string> InputLines::Next() {
  size_t end = buffer_.find('\n', start_);
  while (end == std::string::npos && Fill()) end = buffer_.find('\n', start_);
  if (end == std::string::npos && start_ == buffer_.size()) return std::nullopt;
  const size_t next = end == std::string::npos ? buffer_.size() : end + 1;
  if (end == std::string::npos) end = buffer_.size();
  if (end > start_ && buffer_[end - 1] == '\r' && next != end) --end;
  std::string line = buffer_.substr(start_, end - start_);
  start_ = next;
  return line;
}

// Appends a chunk of input, dropping the lines already handed out; false at the end.
bool InputLines::Fill() {
  if (ended_) return false;
  buffer_.erase(0, start_);
  start_ = 0;
  const size_t old = buffer_.size();
  buffer_.resize(old + ChunkSize);
  const size_t got = source_(buffer_.data() + old, ChunkSize);
  buffer_.resize(old + got);
  ended_ = got == 0;
  return !ended_;
}
