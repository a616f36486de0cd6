/*
 * Turns the program's arguments into the settings of a run. The shared reader gets a table of this
 * program's own options and flags, each with its help text and a pointer to the variable that
 * takes its value. The format arrives as text and is turned into its enum value only afterwards,
 * so an unknown name becomes a refusal in the same field that carries the reader's own result.
 */
#include "UserauthLine.h"

#include <optional>

namespace {

constexpr std::string_view Program = "userauth";

// The statuses 1, 2 and 130 are also literals in userauth.cpp, so a change there needs this text
// changed too.
constexpr std::string_view Details =
    "With no AUTHID, standard input is read: one AuthID a line, LF or CR LF, in UTF-8; an\n"
    "empty line is an empty AuthID. On a terminal, end it with Ctrl-D (Windows: Ctrl-Z,\n"
    "then Enter).\n"
    "\n"
    "Exit status:\n"
    "  0    every call answered\n"
    "  1    a call failed (the batch goes on with the next AuthID), no passphrase was\n"
    "       given, or standard output or input failed (the run ends at once)\n"
    "  2    a bad option or value, or a CA or certificate file that cannot be used\n"
    "  3    no call could be made at all: the WSDL document could not be loaded, or the\n"
    "       service could not be reached\n"
    "  130  Ctrl-C, once the call under way has been written\n"
    "\n"
    "Examples:\n"
    "  userauth --wsdl-location 'http://server/Authenticate.asmx?wsdl' 10001\n"
    "  userauth --wsdl-location 'http://server/Authenticate.asmx?wsdl' --format tsv \\\n"
    "      < authids.txt > records.tsv\n";

// Matches exactly, case included: "tsv" gives Tsv, "TSV" gives nothing.
std::optional<OutputFormat> FormatNamed(std::string_view name) {
  if (name == "text") return OutputFormat::Text;
  if (name == "tsv") return OutputFormat::Tsv;
  if (name == "json") return OutputFormat::Json;
  return std::nullopt;
}

}  // namespace

UserauthLine ParseUserauthLine(const std::vector<std::string>& args) {
  UserauthLine read;
  // Holds the default name, so without --format the lookup below gives Text.
  std::string format = "text";
  read.line = ReadCommandLine(
      args,
      {.program = Program,
       .synopsis = "[OPTIONS] [AUTHID...]",
       .purpose = "Calls the UserAuth operation of the Authenticate web service for each AuthID "
                  "given,\nor, with none, for each line of standard input.",
       .ownOptions = {{"--format",
                       "  --format text|tsv|json    how each answer is written (default: text)\n",
                       &format}},
       .operands = &read.authIds,
       .ownFlags = {{"--keep-going",
                     "  --keep-going              once the WSDL document failed to load, still call\n"
                     "                            each later AuthID (default: write it as failed)\n",
                     &read.keepGoing},
                    {"--verbose",
                     "  --verbose                 say on standard error where the calls go: the\n"
                     "                            service address and the SOAP action\n",
                     &read.verbose}},
       .details = Details});
  // Any action but Run keeps its message: the format is not looked at, so a bad one cannot replace
  // it.
  if (read.line.action != CommandLine::Action::Run) return read;
  if (const auto named = FormatNamed(format))
    read.format = *named;
  else
    read.line = RefusedLine(Program, "unknown format '" + format + "': text, tsv or json");
  return read;
}
