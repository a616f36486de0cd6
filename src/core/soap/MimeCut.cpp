/*
 * Cuts the first part's body out of a multipart answer as a view into the answer's own bytes, so
 * the answer must outlive the result. One Lines cursor moves forward past leading blank lines, the
 * opening boundary and the part's headers. The body then ends where Content-Length says or,
 * without one, at the next boundary line.
 */
#include "soap/MimeCut.h"

#include <charconv>
#include <optional>
#include <string>

#include "Errors.h"
#include "text/AsciiText.h"

namespace {

constexpr std::string_view CrLf = "\r\n";

// Reads the answer line by line; a line ends after CR LF or at the end of the answer.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  size_t Position() const { return pos_; }
  std::string_view Rest() const { return text_.substr(pos_); }
  void Skip(size_t count) { pos_ += count; }

  // The next line without its CR LF; `ended` tells whether a CR LF closed it.
  std::string_view Next(bool& ended) {
    // The search starts at pos_, so a lone CR or LF stays inside the line. With no CR LF left, the
    // rest is the line and the cursor goes to the end, which stops the callers' loops.
    const size_t end = text_.find(CrLf, pos_);
    ended = end != std::string_view::npos;
    const std::string_view line = text_.substr(pos_, ended ? end - pos_ : std::string_view::npos);
    pos_ = ended ? end + CrLf.size() : text_.size();
    return line;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// For the boundary "b", a line "--b" counts only when a CR LF closed it, while "--b--" and a bare
// "b" also count as the answer's last bytes. Case is ignored.
bool IsBoundaryLine(std::string_view line, bool ended, std::string_view boundary) {
  const std::string dashed = "--" + std::string(boundary);
  if (EqualsIgnoringAsciiCase(line, dashed)) return ended;
  return EqualsIgnoringAsciiCase(line, dashed + "--") || EqualsIgnoringAsciiCase(line, boundary);
}

long long ContentLength(const std::string& value) {
  const char* first = value.data();
  const char* last = first + value.size();
  // std::from_chars takes a minus sign but no plus, so "+12" is read from its "1". Trailing
  // characters, as in "12 ", and overflow are refused.
  if (first != last && *first == '+') ++first;
  long long length = 0;
  const auto [end, error] = std::from_chars(first, last, length);
  if (first == last || error != std::errc() || end != last) {
    throw EConvertError("'" + Latin1ToUtf8(value) + "' is not a valid integer value");
  }
  return length;
}

}  // namespace

std::string_view FirstMimePartBody(std::string_view answer, std::string_view boundary) {
  Lines lines(answer);
  while (lines.Rest().starts_with(CrLf)) lines.Skip(CrLf.size());
  bool ended = false;
  lines.Next(ended);  // the opening boundary line, taken as it stands

  bool hasHeaders = false;
  std::optional<std::string> contentLength;
  while (!lines.AtEnd()) {
    const std::string_view line = lines.Next(ended);
    if (line.empty()) break;
    hasHeaders = true;
    const size_t colon = line.find(": ");
    if (colon == std::string_view::npos) continue;
    // The first Content-Length wins; a repeated one is ignored.
    if (!contentLength && EqualsIgnoringAsciiCase(line.substr(0, colon), "Content-Length")) {
      contentLength = std::string(line.substr(colon + 2));
    }
  }
  if (!hasHeaders) return {};

  const size_t bodyStart = lines.Position();
  if (contentLength) {
    const long long length = ContentLength(*contentLength);
    if (length <= 0) return {};
    // The length is positive here and bodyStart never exceeds the answer's size, so neither the
    // cast nor the subtraction can wrap.
    if (static_cast<unsigned long long>(length) > answer.size() - bodyStart) {
      throw Exception("Insufficient data for Content-Length");
    }
    return answer.substr(bodyStart, static_cast<size_t>(length));
  }
  while (!lines.AtEnd()) {
    const size_t lineStart = lines.Position();
    const std::string_view line = lines.Next(ended);
    if (IsBoundaryLine(line, ended, boundary))
      return answer.substr(bodyStart, lineStart - bodyStart);
  }
  throw Exception("Error reading from Mime Request Stream");
}
