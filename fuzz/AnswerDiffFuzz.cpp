// The streaming answer reader against the tree reader: both read the same bytes, and wherever the
// streaming reader takes an answer it must give what the tree reader gives, the same record or an
// error of the same kind with the same message and fault parts. Answers it leaves to the tree
// reader are counted, and the share it took is printed at the end of the run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <typeinfo>

#include "Errors.h"
#include "soap/StreamingAnswerReader.h"
#include "soap/UserAuthResponse.h"

namespace {

struct Tally {
  unsigned long long inputs = 0;
  unsigned long long streamed = 0;
  ~Tally() { std::fprintf(stderr, "answer_diff: streamed %llu of %llu inputs\n", streamed, inputs); }
};
Tally tally;

std::string Utf16Bytes(const std::u16string& text) {
  return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)};
}

std::string Describe(const std::unique_ptr<ResultInfo>& record) {
  if (!record) return "null";
  return "record|" + Utf16Bytes(record->Code) + "|" + Utf16Bytes(record->CardType) + "|" +
         Utf16Bytes(record->UserName) + "|" + Utf16Bytes(record->UserID);
}

// The outcome of `read` as one text: the record, or the error's kind, message and fault parts.
template <typename Read>
std::string Outcome(Read read) {
  try {
    return Describe(read());
  } catch (const ERemotableException& e) {
    return std::string(typeid(e).name()) + "|" + e.Message() + "|" + e.FaultActor + "|" +
           e.FaultCode + "|" + e.FaultDetail;
  } catch (const Exception& e) {
    return std::string(typeid(e).name()) + "|" + e.Message();
  }
}

// Thrown past Outcome when the streaming reader leaves the answer to the tree reader.
struct Declined {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  ++tally.inputs;
  std::string streaming;
  try {
    streaming = Outcome([&] {
      auto record = ReadCommonAnswer(answer);
      if (!record) throw Declined{};
      return std::move(*record);
    });
  } catch (const Declined&) {
    return 0;
  }
  ++tally.streamed;
  const std::string tree = Outcome([&] { return ReadUserAuthResponse(answer); });
  if (streaming != tree) {
    std::fprintf(stderr, "readers differ\n streaming: %s\n tree:      %s\n", streaming.c_str(),
                 tree.c_str());
    std::abort();
  }
  return 0;
}
