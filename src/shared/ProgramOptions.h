#pragma once
// The command line both programs read: the service's settings with their defaults and refusals,
// each program's own options, and its operands. Settings the line does not give come from the
// settings files (SettingsPlaces.h, SettingsFile.h), and those the files do not give keep their
// defaults.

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

// What reading one settings file gave.
struct SettingsFileRead {
  std::string name;
  bool found = false;
  std::vector<std::string> keys;  // the settings it gave, each once, in the order first given
  std::string refusal;  // "FILE, line N: why" or "FILE: why"; empty when the file could be used
};

struct CommandLine {
  enum class Action { Run, Help, Version, Refuse };
  Action action = Action::Run;
  ProgramSettings settings;
  std::string message;  // the usage text, the version, or why the line was refused
  std::vector<SettingsFileRead> settingsFiles;  // every place looked at, in the order read
};

// An option of a program's own that takes a value, and where the value goes.
struct ValueOption {
  std::string_view name;   // "--format"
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
// takes them, operands ("--" makes every later argument one). Settings not given come from the
// settings files `settingsFiles`, in order, a later file winning, else keep their defaults. An
// empty CA or client certificate file name is refused, as no file would be read. A settings file
// that cannot be used refuses the line, naming the file and line; --help lists the files and
// what each gave.
CommandLine ReadCommandLine(const std::vector<std::string>& args, const ProgramLine& program,
                            const std::vector<std::string>& settingsFiles);

// The same with the settings files of this system and user (SettingsFileNames()).
CommandLine ReadCommandLine(const std::vector<std::string>& args, const ProgramLine& program);

// A refused line: `why` on the first line, a pointer to --help on the second.
CommandLine RefusedLine(std::string_view program, const std::string& why);
