#pragma once
// userauth's command line: the shared options, its own, and the AuthIDs.

#include <string>
#include <vector>

#include "ProgramOptions.h"
#include "Records.h"

struct UserauthLine {
  CommandLine line;
  OutputFormat format = OutputFormat::Text;
  bool keepGoing = false;  // after a failed WSDL load, every later AuthID is still called
  bool verbose = false;    // what the run resolved is said on standard error
  std::vector<std::string> authIds;  // none: they are read from standard input
};

// Reads the arguments after the program's name.
UserauthLine ParseUserauthLine(const std::vector<std::string>& args);
