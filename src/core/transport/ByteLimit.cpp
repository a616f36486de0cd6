/*
 * Formats a byte limit for messages; 0 and 1572864 (1.5 MiB) stay in bytes.
 */
#include "transport/ByteLimit.h"

std::string LimitText(ByteLimit limit) {
  constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
  if (limit.bytes > 0 && limit.bytes % MiB == 0) return std::to_string(limit.bytes / MiB) + " MiB";
  return std::to_string(limit.bytes) + " bytes";
}
