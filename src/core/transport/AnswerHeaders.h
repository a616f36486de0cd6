#pragma once
// The header block of one HTTP answer, taken line by line as libcurl hands it over.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AnswerHeaders {
 public:
  void Reset();

  // Takes one line with its line end. True when the line ends the final header block (the
  // blank line after a status other than 1xx).
  bool Take(std::string_view line);

  long Status() const { return status_; }
  const std::string& Reason() const { return reason_; }
  // The Content-Type value as received, at most 255 bytes; empty when absent.
  const std::string& ContentType() const { return contentType_; }
  std::optional<std::uint64_t> ContentLength() const { return contentLength_; }
  // The Content-Encoding value, and the Location value (a redirect's target as written); empty
  // when absent.
  const std::string& ContentEncoding() const { return contentEncoding_; }
  const std::string& Location() const { return location_; }
  // The values of the WWW-Authenticate lines, and of the Proxy-Authenticate lines.
  const std::vector<std::string>& ServerChallenges() const { return serverChallenges_; }
  const std::vector<std::string>& ProxyChallenges() const { return proxyChallenges_; }

 private:
  void TakeStatusLine(std::string_view line);
  void TakeField(std::string_view line);

  long status_ = 0;
  std::string reason_;
  std::string contentType_;
  std::optional<std::uint64_t> contentLength_;
  std::string contentEncoding_;
  std::string location_;
  std::vector<std::string> serverChallenges_;
  std::vector<std::string> proxyChallenges_;
};
