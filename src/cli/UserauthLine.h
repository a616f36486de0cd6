#pragma once
// userauth's command line: the shared options, --format, and the AuthIDs.

#include <string>
#include <vector>

#include "ProgramOptions.h"
#include "Records.h"

struct UserauthLine {
  CommandLine line;
  OutputFormat format = OutputFormat::Text;
  std::vector<std::string> authIds;  // none: they are read from standard input
};

// Reads the arguments after the program's name.
UserauthLine ParseUserauthLine(const std::vector<std::string>& args);
