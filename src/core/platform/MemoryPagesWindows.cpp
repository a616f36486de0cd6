// DiscardVirtualMemory would do this in one call, but it needs Windows 8.1 and Wine has none
// (Wine 8.0 aborts the process when it is called). Resetting the pages tells the system their
// contents need not be kept; unlocking pages that are not locked then takes them out of the
// process's working set at once (on Windows the call reports ERROR_NOT_LOCKED, which is
// expected; Wine gives the pages back to Linux).

#include <windows.h>

#include <cstdint>

#include "platform/MemoryPages.h"

namespace {

std::uintptr_t PageSize() {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  return system.dwPageSize;
}

}  // namespace

char* ReleasePages(char* begin, char* end) {
  static const std::uintptr_t page = PageSize();
  const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) & ~(page - 1);
  const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) & ~(page - 1);
  if (last <= first) return begin;
  void* const pages = reinterpret_cast<void*>(first);
  if (!VirtualAlloc(pages, last - first, MEM_RESET, PAGE_READWRITE)) return begin;
  VirtualUnlock(pages, last - first);
  return begin + (last - reinterpret_cast<std::uintptr_t>(begin));
}
