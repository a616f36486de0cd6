/*
 * Builds the list of settings files from the program's folder and two environment variables, going
 * from the most general to the user's own, which wins.
 */
#include <windows.h>

#include <cstdlib>
#include <filesystem>

#include "SettingsPlaces.h"
#include "platform/Utf8Path.h"

namespace {

// The folder of the running .exe; empty when Windows does not give its whole name.
std::filesystem::path ProgramFolder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), DWORD(name.size()));
    if (length == 0) return {};
    // A name that does not fit is cut and its length given as the buffer size, so only a smaller
    // length is a whole name. Otherwise the buffer doubles, from 260 to 520 and so on.
    if (length < name.size()) return std::filesystem::path(name.substr(0, length)).parent_path();
    name.resize(name.size() * 2);
  }
}

}  // namespace

std::vector<std::string> SettingsFileNames() {
  std::vector<std::string> names;
  if (const std::filesystem::path folder = ProgramFolder(); !folder.empty())
    names.push_back(platform::Utf8Of(folder / L"settings.ini"));
  for (const wchar_t* variable : {L"ProgramData", L"APPDATA"}) {
    const wchar_t* folder = _wgetenv(variable);
    // An empty variable would give a path relative to the current folder.
    if (folder && *folder)
      names.push_back(platform::Utf8Of(std::filesystem::path(folder) / L"AuthenticateClient" /
                                       L"settings.ini"));
  }
  return names;
}
