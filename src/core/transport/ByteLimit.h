#pragma once
// A limit on the bytes read for one answer or one document.

#include <cstdint>
#include <string>

struct ByteLimit {
  std::uint64_t bytes;
};

// An answer of the service: 16 MiB, thousands of times the four short texts it carries. The tree
// the reader builds of an answer takes up to about 35 times its bytes (markup of many empty
// elements), so this also bounds the call's memory: BENCHMARKS.md gives the peaks.
inline constexpr ByteLimit DefaultAnswerLimit{std::uint64_t{16} << 20};

// A WSDL document or one of its imports: 256 MiB, far more than a service's document holds.
inline constexpr ByteLimit DefaultDocumentLimit{std::uint64_t{256} << 20};

// The limit as messages name it: "256 MiB", or "1000 bytes" when it is no whole number of MiB.
std::string LimitText(ByteLimit limit);
