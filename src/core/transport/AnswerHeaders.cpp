/*
 * Collects the header fields of an HTTP answer from single lines. A status line starts a new block
 * and discards the previous one, the lines after it fill the fields, and a blank line reports
 * whether the block was the final one. After an interim answer, the same object simply goes on to
 * the next block.
 */
#include "transport/AnswerHeaders.h"

#include <charconv>

#include "text/AsciiText.h"

namespace {

constexpr std::size_t ContentTypeLimit = 255;

std::string_view TrimmedLeft(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

}  // namespace

void AnswerHeaders::Reset() {
  status_ = 0;
  reason_.clear();
  contentType_.clear();
  contentLength_.reset();
  contentEncoding_.clear();
  location_.clear();
  serverChallenges_.clear();
  proxyChallenges_.clear();
}

bool AnswerHeaders::Take(std::string_view line) {
  // Without its line end, the blank line becomes empty and can be recognised below.
  line = WithoutLineEnds(line);
  if (line.starts_with("HTTP/")) {
    TakeStatusLine(line);
    return false;
  }
  if (!line.empty()) {
    TakeField(line);
    return false;
  }
  // After status 100 another block follows, so the answer is false; 200 gives true, and so does 0,
  // left by an unreadable status.
  return status_ < 100 || status_ >= 200;
}

// "HTTP/1.1 404 Not Found": the number after the first blank, the reason after the next one.
void AnswerHeaders::TakeStatusLine(std::string_view line) {
  // Fields of an earlier block must not leak into this one, even when the new status line cannot
  // be read.
  Reset();
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return;
  std::string_view rest = line.substr(blank + 1);
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), status_);
  if (error != std::errc()) status_ = 0;
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  // "HTTP/2 200" has nothing left after the number, so the reason stays empty.
  if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  reason_.assign(rest);
}

void AnswerHeaders::TakeField(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  const std::string_view name = line.substr(0, colon);
  const std::string_view value = TrimmedLeft(line.substr(colon + 1));
  if (EqualsIgnoringAsciiCase(name, "content-type")) {
    contentType_.assign(value.substr(0, ContentTypeLimit));
  } else if (EqualsIgnoringAsciiCase(name, "content-length")) {
    // Parsed into a local, so a value that does not start with a number leaves the stored length
    // as it was.
    std::uint64_t length = 0;
    if (std::from_chars(value.data(), value.data() + value.size(), length).ec == std::errc())
      contentLength_ = length;
  } else if (EqualsIgnoringAsciiCase(name, "content-encoding")) {
    contentEncoding_.assign(value.substr(0, ContentTypeLimit));
  } else if (EqualsIgnoringAsciiCase(name, "location")) {
    location_.assign(value);
  } else if (EqualsIgnoringAsciiCase(name, "www-authenticate")) {
    // Challenges accumulate, since a server may offer several schemes on separate lines; a
    // repeated Location or Content-Type replaces the earlier value.
    serverChallenges_.emplace_back(value);
  } else if (EqualsIgnoringAsciiCase(name, "proxy-authenticate")) {
    proxyChallenges_.emplace_back(value);
  }
}
