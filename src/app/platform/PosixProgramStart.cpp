// The start on POSIX systems: arguments arrive in the locale's encoding, UTF-8 on the systems the
// program supports, and the standard streams are the ones it was started with.

#include "platform/ProgramStart.h"

std::vector<std::string> CommandArguments(int argc, char* argv[]) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

void ReachParentConsole() {}

void UseScalableFont(QWidget&) {}
