// The streaming answer reader against the tree reader: both read the same bytes, and wherever the
// streaming reader takes an answer it must give what the tree reader gives, the same record or an
// error of the same kind with the same message and fault parts. The streaming reader reads each
// answer twice: as a small one, and as a large one from a copy it is handed, its fields kept as
// ranges of the bytes and their pages given back while they are converted. Answers it leaves to
// the tree reader are counted, and the share it took is printed at the end of the run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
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
  unsigned long long streamedLarge = 0;
  ~Tally() {
    std::fprintf(stderr, "answer_diff: streamed %llu of %llu inputs (%llu as large ones)\n",
                 streamed, inputs, streamedLarge);
  }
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

// The streaming outcome of `read`, nullopt when it leaves the answer to the tree reader.
template <typename Read>
std::optional<std::string> Streamed(Read read) {
  try {
    return Outcome([&] {
      auto record = read();
      if (!record) throw Declined{};
      return std::move(*record);
    });
  } catch (const Declined&) {
    return std::nullopt;
  }
}

void Compare(const std::optional<std::string>& streaming, const std::string& tree,
             const char* how) {
  if (*streaming == tree) return;
  std::fprintf(stderr, "readers differ (%s)\n streaming: %s\n tree:      %s\n", how,
               streaming->c_str(), tree.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  ++tally.inputs;
  const auto small = Streamed([&] { return ReadCommonAnswer(answer); });
  std::string handed(answer);
  const auto large = Streamed([&] { return ReadCommonAnswerGivingBack(handed, 0); });
  if (!small && !large) return 0;
  const std::string tree = Outcome([&] { return ReadUserAuthResponse(answer); });
  if (small) {
    ++tally.streamed;
    Compare(small, tree, "small");
  }
  if (large) {
    ++tally.streamedLarge;
    Compare(large, tree, "large");
  }
  return 0;
}
