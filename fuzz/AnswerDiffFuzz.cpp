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

#include "ReaderOutcome.h"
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
  const auto small = OutcomeUnlessDeclined([&] { return ReadCommonAnswer(answer); });
  std::string handed(answer);
  const auto large = OutcomeUnlessDeclined([&] { return ReadCommonAnswerGivingBack(handed, 0); });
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
