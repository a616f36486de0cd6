#pragma once
// Where the settings files are, by the conventions of each system (one file per system in
// platform/). The names are UTF-8, in the order they are read: a later file wins.
//   Linux and other POSIX systems: AuthenticateClient/settings.ini in each folder of
//   $XDG_CONFIG_DIRS (default /etc/xdg), the last folder first so that the first one wins, then
//   in $XDG_CONFIG_HOME (default ~/.config). A relative folder in either variable is passed over.
//   Windows: settings.ini beside the .exe, then AuthenticateClient\settings.ini in %ProgramData%
//   and in %APPDATA%.

#include <string>
#include <vector>

std::vector<std::string> SettingsFileNames();
