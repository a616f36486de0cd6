#pragma once
// A limit on the bytes read for one answer or one document.

#include <cstdint>
#include <string>

struct ByteLimit {
  std::uint64_t bytes;
};

// 256 MiB: far more than an answer or a WSDL document of the service holds, far less than a
// machine's memory.
inline constexpr ByteLimit DefaultAnswerLimit{std::uint64_t{256} << 20};

// The limit as messages name it: "256 MiB", or "1000 bytes" when it is no whole number of MiB.
std::string LimitText(ByteLimit limit);
