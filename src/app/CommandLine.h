#pragma once
// The window's command line: the shared options of the service and nothing else.

#include <string>
#include <vector>

#include "ProgramOptions.h"

// Reads the arguments after the program's name. Settings not given keep their defaults.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
