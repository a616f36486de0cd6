#pragma once
// The command line both programs read: the service's settings with their defaults and refusals,
// each program's own options, and its operands.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The settings of the service, the same for every program.
struct ProgramSettings {
  std::string wsdlLocation;
  std::optional<std::string> targetNamespace;  // none given: the WSDL's, else the default
  std::string caFile;             // PEM CAs trusted beside the system's store; empty: none
  std::string clientCertificate;  // PEM (certificate and key) or PKCS#12; empty: none
};

struct CommandLine {
  enum class Action { Run, Help, Version, Refuse };
  Action action = Action::Run;
  ProgramSettings settings;
  std::string message;  // the usage text, the version, or why the line was refused
};

// An option of a program's own that takes a value, and where the value goes.
struct ValueOption {
  std::string_view name;  // "--format"
  std::string_view usage;  // its lines in the --help text, each ending in a line feed
  std::string* value;
};

// An option of a program's own that takes no value: given, it sets `value` to true.
struct FlagOption {
  std::string_view name;   // "--verbose"
  std::string_view usage;  // its lines in the --help text, each ending in a line feed
  bool* value;
};

// What a program adds to the shared options.
struct ProgramLine {
  std::string_view program;   // the program's name: it leads every refusal
  std::string_view synopsis;  // what follows "Usage: " in the --help text
  std::string_view purpose;   // one line of what the program does
  std::vector<ValueOption> ownOptions = {};
  std::vector<std::string>* operands = nullptr;  // null: the program takes none
  std::vector<FlagOption> ownFlags = {};
  std::string_view details = {};  // what the --help text ends with, after a blank line
};

// Reads the arguments after the program's name: "--name value" and "--name=value" for options
// with a value, flags, "--help" ("-h") and "--version" ("-V") at once, and, where the program
// takes them, operands ("--" makes every later argument one). Settings not given keep their
// defaults; an empty CA or client certificate file name is refused, as no file would be read.
CommandLine ReadCommandLine(const std::vector<std::string>& args, const ProgramLine& program);

// A refused line: `why` on the first line, a pointer to --help on the second.
CommandLine RefusedLine(std::string_view program, const std::string& why);
