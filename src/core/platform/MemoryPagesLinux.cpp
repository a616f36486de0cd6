#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "platform/MemoryPages.h"

char* ReleasePages(char* begin, char* end) {
  static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) & ~(page - 1);
  const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) & ~(page - 1);
  if (last <= first) return begin;
  // Private anonymous pages given up this way read as zeros when touched again.
  if (madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) != 0) return begin;
  return begin + (last - reinterpret_cast<std::uintptr_t>(begin));
}
