#include <windows.h>

#include <memory>

#include "platform/FileSystem.h"
#include "platform/Utf8Path.h"

namespace platform {
namespace {

struct HandleClose {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using FileHandle = std::unique_ptr<void, HandleClose>;

// The system's text for `code` in the user's language, without its line break.
std::string SystemReason(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring reason(text ? text : L"", length);
  LocalFree(text);
  while (!reason.empty() && (reason.back() == L'\r' || reason.back() == L'\n')) reason.pop_back();
  return Utf8Of(std::filesystem::path(reason));
}

[[noreturn]] void FailOnFile(const std::string& name,
                             const std::string& reason = SystemReason(GetLastError())) {
  throw FileError(AbsoluteName(name), reason);
}

FileTooLarge TooLarge(const std::string& name) {
  return FileTooLarge(AbsoluteName(name), "File too large");
}

}  // namespace

std::string ReadRegularFile(const std::string& name, std::uint64_t maxBytes) {
  // Shared for reading only: others may read the file meanwhile, but not write it.
  const HANDLE opened = CreateFileW(PathOf(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) FailOnFile(name);
  const FileHandle file(opened);
  // A device or a pipe may have no end to read to: it would hold the window for ever.
  if (GetFileType(opened) != FILE_TYPE_DISK) FailOnFile(name, "Not a regular file");
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(opened, &size)) FailOnFile(name);
  if (static_cast<std::uint64_t>(size.QuadPart) > maxBytes) throw TooLarge(name);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    DWORD count = 0;
    if (!ReadFile(opened, buffer, sizeof buffer, &count, nullptr)) FailOnFile(name);
    if (count == 0) return bytes;
    bytes.append(buffer, count);
    if (bytes.size() > maxBytes) throw TooLarge(name);
  }
}

}  // namespace platform
