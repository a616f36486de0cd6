#pragma once
// The options of one run of the program.

#include <optional>
#include <string>
#include <vector>

struct ProgramSettings {
  std::string wsdlLocation;
  std::optional<std::string> targetNamespace;  // none: the WSDL's, else the default
};

struct CommandLine {
  enum class Action { Run, Help, Version, Refuse };
  Action action = Action::Run;
  ProgramSettings settings;
  std::string message;  // the usage text, the version, or why the line was refused
};

// Reads the arguments after the program's name. Settings not given keep their defaults.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
