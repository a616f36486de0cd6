/*
 * Builds the list of settings files from the XDG variables, system-wide folders first and the
 * user's own last, so that the user's values win.
 */
#include <algorithm>
#include <cstdlib>

#include "SettingsPlaces.h"

namespace {

const std::string FileInFolder = "/AuthenticateClient/settings.ini";

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::vector<std::string> SettingsFileNames() {
  std::vector<std::string> names;
  const std::string folders = Variable("XDG_CONFIG_DIRS");
  for (size_t start = 0; start <= folders.size();) {
    const size_t end = std::min(folders.find(':', start), folders.size());
    const std::string folder = folders.substr(start, end - start);
    // Inserting at the front reverses the list: "/a:/b" is read as /b, then /a, and /a wins.
    if (folder.starts_with('/')) names.insert(names.begin(), folder + FileInFolder);
    start = end + 1;
  }
  // Reached not only when the variable is unset, but also when none of its folders is absolute.
  if (names.empty()) names.push_back("/etc/xdg" + FileInFolder);

  std::string home = Variable("XDG_CONFIG_HOME");
  if (!home.starts_with('/')) home = Variable("HOME").empty() ? "" : Variable("HOME") + "/.config";
  if (!home.empty()) names.push_back(home + FileInFolder);
  return names;
}
