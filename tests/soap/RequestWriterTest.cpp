// The request writer against libxml2's tree writer, on every AuthID of the request fuzzer's
// corpus (fuzz/corpus/request: UTF-16 code units as little-endian pairs) and on a few
// operation namespaces: the same bytes, or the same refusal.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Errors.h"
#include "TreeRequest.h"
#include "soap/RequestWriter.h"

namespace {

std::u16string AuthIdOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::u16string text(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  return text;
}

// The request's bytes, or "refused: " and the refusal's message.
template <typename Writer>
std::string Outcome(Writer write, std::u16string_view authId, std::string_view ns) {
  try {
    return write(authId, ns);
  } catch (const Exception& error) {
    return "refused: " + error.Message();
  }
}

TEST(RequestWriter, WritesWhatTheTreeWriterWritesForTheFuzzCorpus) {
  const std::filesystem::path corpus = std::filesystem::path(AUTH_SOURCE_DIR) / "fuzz/corpus/request";
  const char* namespaces[] = {"http://tempuri.org/", "", "urn:a&b<c>\"d'\t\n\r"};
  size_t inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    const std::u16string authId = AuthIdOf(entry.path());
    ++inputs;
    for (const char* ns : namespaces) {
      SCOPED_TRACE(entry.path().filename().string() + " in " + ns);
      EXPECT_EQ(Outcome(WriteUserAuthRequest, authId, ns), Outcome(TreeUserAuthRequest, authId, ns));
    }
  }
  EXPECT_GT(inputs, 0u) << "no corpus in " << corpus;
}

}  // namespace
