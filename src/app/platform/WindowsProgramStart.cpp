// The start on Windows: the arguments read from the wide command line (the narrow `argv` holds
// only what the ANSI code page can), and the console of the parent for a window program, which
// Windows starts without one.

#include <windows.h>

#include <shellapi.h>

#include <QFont>
#include <QWidget>
#include <cstdio>
#include <memory>

#include "platform/ProgramStart.h"

namespace {

std::string Utf8(const wchar_t* wide) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 1) return {};
  std::string utf8(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), bytes, nullptr, nullptr);
  utf8.pop_back();  // the terminating zero
  return utf8;
}

// Whether the parent gave the program this standard handle (a file, a pipe or a console).
bool Given(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

std::vector<std::string> CommandArguments(int, char*[]) {
  int count = 0;
  const std::unique_ptr<wchar_t*, decltype(&LocalFree)> wide(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  std::vector<std::string> arguments;
  for (int i = 1; wide && i < count; ++i) arguments.push_back(Utf8(wide.get()[i]));
  return arguments;
}

void ReachParentConsole() {
  // Started from cmd or PowerShell without redirection, a window program has no standard
  // handles; those it was given (2>file, a pipe) stay as they are.
  const bool out = Given(STD_OUTPUT_HANDLE);
  const bool err = Given(STD_ERROR_HANDLE);
  if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!out && std::freopen("CONOUT$", "w", stdout)) std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (!err && std::freopen("CONOUT$", "w", stderr)) std::setvbuf(stderr, nullptr, _IONBF, 0);
}

void UseScalableFont(QWidget& window) {
  QFont font = window.font();
  if (font.family() != QStringLiteral("MS Sans Serif")) return;
  font.setFamily(QStringLiteral("Microsoft Sans Serif"));
  window.setFont(font);
}
