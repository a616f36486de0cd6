#pragma once
// Cases that Wine cannot show (it is not Windows in every part) are named in the output as not
// run there, with the reason: SKIP_UNDER_WINE("why") at the start of the test.

#ifdef _WIN32
#include <windows.h>
#endif

// Whether this Windows program runs under Wine: Wine's ntdll exports wine_get_version.
inline bool UnderWine() {
#ifdef _WIN32
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
  return false;
#endif
}

#define SKIP_UNDER_WINE(reason) \
  if (UnderWine()) GTEST_SKIP() << "not run under Wine: " << (reason)
