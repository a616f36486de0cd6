// The console of Windows: the standard handles, UTF-16 reads and writes on a console (so CJK and
// characters beyond U+FFFF show whatever the code page), UTF-8 bytes to files and pipes, and
// the console's Ctrl-C handler.

#include <windows.h>

#include <shellapi.h>

#include <atomic>
#include <memory>

#include "platform/Console.h"

namespace {

std::atomic<bool> interrupted{false};

HANDLE HandleOf(Stream stream) {
  return GetStdHandle(stream == Stream::In    ? STD_INPUT_HANDLE
                      : stream == Stream::Out ? STD_OUTPUT_HANDLE
                                              : STD_ERROR_HANDLE);
}

std::wstring Wide(std::string_view utf8) {
  std::wstring wide(utf8.size(), L'\0');
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                        wide.data(), static_cast<int>(wide.size()));
  wide.resize(units > 0 ? static_cast<size_t>(units) : 0);
  return wide;
}

std::string Utf8(std::wstring_view wide) {
  std::string utf8(wide.size() * 3, '\0');
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                        utf8.data(), static_cast<int>(utf8.size()), nullptr,
                                        nullptr);
  utf8.resize(bytes > 0 ? static_cast<size_t>(bytes) : 0);
  return utf8;
}

// The system's text for `code`, without its line break.
std::string SystemReason(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring reason(text ? text : L"", length);
  LocalFree(text);
  while (!reason.empty() && (reason.back() == L'\r' || reason.back() == L'\n')) reason.pop_back();
  return Utf8(reason);
}

[[noreturn]] void RaiseStreamError(const char* what) {
  throw StreamError(what + SystemReason(GetLastError()));
}

bool IsOpen(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

// The first Ctrl-C marks the run and cuts a blocked read of input short; the next one is left
// to the system, which ends the process.
BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  if (interrupted.exchange(true)) return FALSE;
  CancelIoEx(HandleOf(Stream::In), nullptr);
  return TRUE;
}

// Reads up to `units` UTF-16 units typed on the console.
std::wstring ReadConsoleText(DWORD units) {
  std::wstring text(units, L'\0');
  DWORD got = 0;
  if (!ReadConsoleW(HandleOf(Stream::In), text.data(), units, &got, nullptr)) got = 0;
  text.resize(got);
  return text;
}

// Keeps the console's echo off for the life of the object.
class EchoOff {
 public:
  EchoOff() : active_(GetConsoleMode(HandleOf(Stream::In), &saved_) != 0) {
    if (active_) SetConsoleMode(HandleOf(Stream::In), saved_ & ~DWORD(ENABLE_ECHO_INPUT));
  }
  ~EchoOff() {
    if (active_) SetConsoleMode(HandleOf(Stream::In), saved_);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  DWORD saved_ = 0;
  bool active_;
};

// One line of input without its line ending: typed on the console, or read byte by byte.
std::optional<std::string> ReadLine() {
  std::string line;
  if (IsTerminal(Stream::In)) {
    line = Utf8(ReadConsoleText(4096));
  } else {
    char byte = 0;
    DWORD got = 0;
    while (ReadFile(HandleOf(Stream::In), &byte, 1, &got, nullptr) && got == 1) {
      line.push_back(byte);
      if (byte == '\n') break;
    }
  }
  if (!line.ends_with('\n') || interrupted) return std::nullopt;
  line.pop_back();
  if (line.ends_with('\r')) line.pop_back();
  return line;
}

}  // namespace

// A closed standard handle is never handed out again as one: there is nothing to occupy.
ClosedStreams OccupyClosedStreams() {
  return {!IsOpen(HandleOf(Stream::In)), !IsOpen(HandleOf(Stream::Out)),
          !IsOpen(HandleOf(Stream::Err))};
}

// Read from the wide command line: the narrow `argv` holds only what the ANSI code page can.
std::vector<std::string> ProgramArguments(int, char**) {
  int count = 0;
  const std::unique_ptr<wchar_t*, decltype(&LocalFree)> wide(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  std::vector<std::string> arguments;
  for (int i = 1; wide && i < count; ++i) arguments.push_back(Utf8(wide.get()[i]));
  return arguments;
}

bool IsTerminal(Stream stream) {
  DWORD mode = 0;
  return GetConsoleMode(HandleOf(stream), &mode) != 0;
}

std::string_view EndOfInputKeys() { return "Ctrl-Z, then Enter"; }

void Write(Stream stream, std::string_view utf8) {
  const HANDLE handle = HandleOf(stream);
  bool whole = true;
  if (IsTerminal(stream)) {
    const std::wstring wide = Wide(utf8);
    std::wstring_view rest(wide);
    DWORD written = 0;
    while (!rest.empty() && (whole = WriteConsoleW(handle, rest.data(),
                                                   static_cast<DWORD>(rest.size()), &written,
                                                   nullptr) && written > 0))
      rest.remove_prefix(written);
  } else {
    DWORD written = 0;
    while (!utf8.empty() && (whole = WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()),
                                               &written, nullptr) && written > 0))
      utf8.remove_prefix(written);
  }
  if (!whole && stream == Stream::Out) {
    if (!IsOpen(handle)) SetLastError(ERROR_INVALID_HANDLE);
    RaiseStreamError("cannot write to standard output: ");
  }
}

size_t ReadInput(char* buffer, size_t size) {
  if (interrupted) return 0;
  if (IsTerminal(Stream::In)) {
    // A UTF-16 unit takes at most three bytes in UTF-8.
    const std::string text = Utf8(ReadConsoleText(static_cast<DWORD>(size / 3)));
    if (interrupted) return 0;
    text.copy(buffer, text.size());
    return text.size();
  }
  DWORD got = 0;
  if (!ReadFile(HandleOf(Stream::In), buffer, static_cast<DWORD>(size), &got, nullptr)) {
    // A pipe whose writer has gone has ended; Ctrl-C cancels the read.
    if (interrupted || GetLastError() == ERROR_BROKEN_PIPE) return 0;
    RaiseStreamError("cannot read standard input: ");
  }
  return interrupted ? 0 : got;
}

std::optional<std::uint64_t> InputFileSize() {
  const HANDLE input = HandleOf(Stream::In);
  LARGE_INTEGER size{}, at{};
  if (!IsOpen(input) || GetFileType(input) != FILE_TYPE_DISK || !GetFileSizeEx(input, &size) ||
      !SetFilePointerEx(input, LARGE_INTEGER{}, &at, FILE_CURRENT) || at.QuadPart > size.QuadPart)
    return std::nullopt;
  return static_cast<std::uint64_t>(size.QuadPart - at.QuadPart);
}

std::optional<std::string> ReadTerminalLine(std::string_view prompt, bool echo) {
  std::optional<EchoOff> quiet;
  if (!echo) quiet.emplace();
  Write(Stream::Err, prompt);
  std::optional<std::string> line = ReadLine();
  if (!echo) Write(Stream::Err, "\n");  // the line end the user typed was not shown
  return line;
}

void CatchInterrupt() { SetConsoleCtrlHandler(OnControl, TRUE); }

bool Interrupted() { return interrupted; }
