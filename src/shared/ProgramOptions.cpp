/*
 * Turns a program's arguments into a CommandLine that says whether to run, show help or the
 * version, or refuse. The settings files are read first, over the defaults, and the arguments are
 * then written over the result from left to right, so the command line wins. Help and version
 * answer as soon as they are met, while a settings file's refusal and the check of the final
 * location and namespace wait until the arguments are read. Operands and a program's own options
 * go straight through the pointers in ProgramLine, even if the line is refused afterwards.
 */
#include "ProgramOptions.h"

#include "Authenticate.h"
#include "SettingRefusals.h"
#include "SettingsFile.h"
#include "SettingsPlaces.h"

namespace {

constexpr std::string_view ServiceUsage =
    "  --wsdl-location LOCATION  where the service's WSDL document is read from: an http or\n"
    "                            https URL, or a file name\n"
    "                            (default: http://localhost/Authenticate.asmx?wsdl)\n"
    "  --target-namespace URI    the service's XML namespace, an absolute http URI ending in\n"
    "                            \"/\" (default: the namespace the WSDL declares for the\n"
    "                            operation's input, else http://tempuri.org/)\n"
    "  --ca-file FILE            PEM certificates of CAs to trust beside the system's store\n"
    "  --client-cert FILE        the client certificate for servers that ask for one: PEM\n"
    "                            with its private key, or PKCS#12; a passphrase is asked for\n";

constexpr std::string_view InfoUsage =
    "  --help                    show this text and exit\n"
    "  -V, --version             show the version and exit\n";

constexpr std::string_view FilesUsage =
    "\nSettings not given here are read from these files when they are there, a later file\n"
    "winning over an earlier one; the settings of their [Service] section are WSDLLocation,\n"
    "TargetNamespace, CAFile and ClientCertificate (a relative file name is taken from the\n"
    "file's folder). No password is read from a file.\n";

// The settings files in the order read, and what each gave.
std::string FilesOf(const std::vector<SettingsFileRead>& files) {
  // A file that was not found is listed by its name alone; one that was found also shows what it
  // gave or why it was refused.
  std::string list(FilesUsage);
  for (const SettingsFileRead& file : files)
    list += "  " + file.name + (file.found ? " (" + WhatFileGave(file) + ")" : "") + "\n";
  return list;
}

// The program's own options stand between the shared service options and --help. Their usage texts
// are joined as they are, so each must bring its own line feeds.
std::string UsageOf(const ProgramLine& program, const std::vector<SettingsFileRead>& files) {
  std::string usage = "Usage: " + std::string(program.program) + " " +
                      std::string(program.synopsis) + "\n\n" + std::string(program.purpose) +
                      "\n\n" + std::string(ServiceUsage);
  for (const ValueOption& option : program.ownOptions) usage += option.usage;
  for (const FlagOption& option : program.ownFlags) usage += option.usage;
  usage += std::string(InfoUsage) + FilesOf(files);
  if (!program.details.empty()) usage += "\n" + std::string(program.details);
  return usage;
}

// Where the value of the option `name` goes, or null when no option has that name.
std::string* ValueSlot(std::string_view name, ProgramSettings& settings,
                       const ProgramLine& program) {
  // The shared names are compared first, so an own option with one of these names would never
  // receive its value.
  if (name == "--wsdl-location") return &settings.wsdlLocation;
  // Drops a namespace that came from a settings file and puts an empty string in its place for the
  // caller to fill. From here on the namespace counts as given.
  if (name == "--target-namespace") return &settings.targetNamespace.emplace();
  if (name == "--ca-file") return &settings.caFile;
  if (name == "--client-cert") return &settings.clientCertificate;
  for (const ValueOption& option : program.ownOptions)
    if (name == option.name) return option.value;
  return nullptr;
}

bool* FlagSlot(std::string_view name, const ProgramLine& program) {
  for (const FlagOption& option : program.ownFlags)
    if (name == option.name) return option.value;
  return nullptr;
}

// Why the value given to the option `name` cannot be used, or empty when it can.
std::string ValueRefusal(std::string_view name, const std::string& value) {
  if (name == "--ca-file") return CaFileRefusal(value);
  if (name == "--client-cert") return ClientCertificateRefusal(value);
  return {};
}

// Why the settings cannot be used, or empty when they can.
std::string RefusalOf(const ProgramSettings& settings) {
  if (std::string why = WsdlLocationRefusal(settings.wsdlLocation); !why.empty()) return why;
  return settings.targetNamespace ? TargetNamespaceRefusal(*settings.targetNamespace) : "";
}

// Leaves the settings empty; only the last return of ReadCommandLine hands them out.
CommandLine Answer(CommandLine::Action action, std::string message) {
  CommandLine line;
  line.action = action;
  line.message = std::move(message);
  return line;
}

bool IsOperand(std::string_view arg, const ProgramLine& program) {
  // A lone "-" is an operand although it starts with a dash. When the program takes no operands, a
  // plain word falls through to the option lookup and is refused there as unknown.
  return program.operands && (arg == "-" || !arg.starts_with('-'));
}

}  // namespace

CommandLine RefusedLine(std::string_view program, const std::string& why) {
  const std::string name(program);
  return Answer(CommandLine::Action::Refuse,
                name + ": " + why + "\nTry '" + name + " --help' for more information.\n");
}

CommandLine ReadCommandLine(const std::vector<std::string>& args, const ProgramLine& program) {
  return ReadCommandLine(args, program, SettingsFileNames());
}

CommandLine ReadCommandLine(const std::vector<std::string>& args, const ProgramLine& program,
                            const std::vector<std::string>& settingsFiles) {
  ProgramSettings fromFiles;
  // Set before the files are read, so that a file can replace the default.
  fromFiles.wsdlLocation = DefaultWSDLLocation;
  std::vector<SettingsFileRead> files;
  for (const std::string& name : settingsFiles) files.push_back(ReadSettingsFile(name, fromFiles));

  CommandLine line;
  line.settings = fromFiles;
  line.settingsFiles = files;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h")
      return Answer(CommandLine::Action::Help, UsageOf(program, files));
    if (arg == "--version" || arg == "-V")
      return Answer(CommandLine::Action::Version,
                    std::string(program.program) + " " AUTH_VERSION "\n");
    if (arg == "--" && program.operands) {
      // The + 1 skips the "--" itself: with "--" at index 1, copying starts at index 2.
      program.operands->insert(program.operands->end(), args.begin() + long(i) + 1, args.end());
      break;
    }
    if (IsOperand(arg, program)) {
      program.operands->push_back(args[i]);
      continue;
    }
    // Flags are compared with the whole argument, so "--verbose=1" does not set the flag
    // "--verbose".
    if (bool* flag = FlagSlot(arg, program)) {
      *flag = true;
      continue;
    }
    // Cuts at the first "=" only: "--ca-file=a=b" gives the name "--ca-file" and the value "a=b".
    // Without a "=" the name is the whole argument.
    const std::string_view name = arg.substr(0, arg.find('='));
    std::string* value = ValueSlot(name, line.settings, program);
    if (!value) return RefusedLine(program.program, "unknown option '" + std::string(arg) + "'");
    // A shorter name means that a "=" was there, and what follows it is the value, even when
    // empty. Otherwise the next argument is taken whatever it looks like: "--ca-file --help" names
    // a file "--help".
    if (name.size() < arg.size())
      *value = arg.substr(name.size() + 1);
    else if (i + 1 < args.size())
      *value = args[++i];
    else
      return RefusedLine(program.program, "option '" + std::string(name) + "' needs a value");
    // Checked at once, since an empty file name left in the settings would later read as none
    // given.
    if (const std::string why = ValueRefusal(name, *value); !why.empty())
      return RefusedLine(program.program, why);
  }
  // Looked at only after the loop, so --help and --version still answer when a settings file is
  // broken. The first refused file in reading order is the one reported.
  for (const SettingsFileRead& file : files) {
    if (file.refusal.empty()) continue;
    CommandLine refused = RefusedLine(program.program, file.refusal);
    refused.settingsFiles = files;  // which file refused it
    return refused;
  }
  // Judges the values that won: when the location or namespace is given twice, the earlier one is
  // never checked.
  if (const std::string why = RefusalOf(line.settings); !why.empty())
    return RefusedLine(program.program, why);
  return line;
}
