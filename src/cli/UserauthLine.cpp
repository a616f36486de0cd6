#include "UserauthLine.h"

#include <optional>

namespace {

constexpr std::string_view Program = "userauth";

std::optional<OutputFormat> FormatNamed(std::string_view name) {
  if (name == "text") return OutputFormat::Text;
  if (name == "tsv") return OutputFormat::Tsv;
  if (name == "json") return OutputFormat::Json;
  return std::nullopt;
}

}  // namespace

UserauthLine ParseUserauthLine(const std::vector<std::string>& args) {
  UserauthLine read;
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
       .operands = &read.authIds});
  if (read.line.action != CommandLine::Action::Run) return read;
  if (const auto named = FormatNamed(format))
    read.format = *named;
  else
    read.line = RefusedLine(Program, "unknown format '" + format + "': text, tsv or json");
  return read;
}
