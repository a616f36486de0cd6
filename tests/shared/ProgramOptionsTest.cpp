// The shared reading of a command line, as a program with options and operands of its own sees
// it (the window's line, which takes neither, is tested with the window).

#include "ProgramOptions.h"

#include <gtest/gtest.h>

namespace {

struct Line {
  CommandLine line;
  std::string format;
  std::vector<std::string> operands;
  bool loud = false;
};

Line Read(const std::vector<std::string>& args) {
  Line read;
  read.line = ReadCommandLine(args, {.program = "tool",
                                     .synopsis = "[OPTIONS] [ITEM...]",
                                     .purpose = "Does things.",
                                     .ownOptions = {{"--format", "  --format F  the format\n",
                                                     &read.format}},
                                     .operands = &read.operands,
                                     .ownFlags = {{"--loud", "  --loud  say more\n", &read.loud}},
                                     .details = "Exit status: 0.\n"});
  return read;
}

using Action = CommandLine::Action;
using Args = std::vector<std::string>;

}  // namespace

TEST(ProgramOptions, TakesOwnOptionsAndOperandsBesideTheSharedOnes) {
  const Line read = Read({"a", "--format=tsv", "-", "--wsdl-location", "/w.wsdl", "b"});
  ASSERT_EQ(read.line.action, Action::Run) << read.line.message;
  EXPECT_EQ(read.format, "tsv");
  EXPECT_EQ(read.operands, (Args{"a", "-", "b"}));
  EXPECT_FALSE(read.loud);
  EXPECT_TRUE(Read({"a", "--loud"}).loud);
  EXPECT_EQ(read.line.settings.wsdlLocation, "/w.wsdl");
  EXPECT_EQ(read.line.settings.targetNamespace, std::nullopt);  // the WSDL's, else the default
}

TEST(ProgramOptions, EveryArgumentAfterTwoDashesIsAnOperand) {
  const Line read = Read({"--format", "json", "--", "--help", "-x", "--"});
  ASSERT_EQ(read.line.action, Action::Run) << read.line.message;
  EXPECT_EQ(read.format, "json");
  EXPECT_EQ(read.operands, (Args{"--help", "-x", "--"}));
}

// An empty file name would mean no file at all, as if the option had not been given.
TEST(ProgramOptions, RefusalsNameTheProgramAndPointAtHelp) {
  for (const Args& args : {Args{"-x"}, Args{"--format"}, Args{"--target-namespace", "urn:a/"},
                           Args{"--loud=yes"}, Args{"--ca-file", ""}, Args{"--client-cert="}}) {
    const Line read = Read(args);
    EXPECT_EQ(read.line.action, Action::Refuse) << args[0];
    EXPECT_TRUE(read.line.message.starts_with("tool: ")) << read.line.message;
    EXPECT_TRUE(read.line.message.ends_with("\nTry 'tool --help' for more information.\n"))
        << read.line.message;
  }
  EXPECT_TRUE(Read({"--ca-file="}).line.message.starts_with("tool: the CA file name is empty\n"));
  EXPECT_TRUE(Read({"--client-cert", ""}).line.message.starts_with(
      "tool: the client certificate file name is empty\n"));
}

TEST(ProgramOptions, HelpListsTheSharedAndTheOwnOptions) {
  const Line read = Read({"--help"});
  ASSERT_EQ(read.line.action, Action::Help);
  EXPECT_TRUE(read.line.message.starts_with("Usage: tool [OPTIONS] [ITEM...]\n\nDoes things.\n"));
  for (const char* option : {"--wsdl-location", "--target-namespace", "--format F", "--loud",
                             "-V, --version"})
    EXPECT_NE(read.line.message.find(option), std::string::npos) << option;
  // Then the settings files (SettingsFileTest.cpp), then the program's details.
  EXPECT_NE(read.line.message.find("show the version and exit\n\nSettings not given here"),
            std::string::npos);
  EXPECT_TRUE(read.line.message.ends_with("\n\nExit status: 0.\n"));
  EXPECT_EQ(Read({"--version"}).line.message, "tool 1.0.0\n");
  EXPECT_EQ(Read({"-V"}).line.message, "tool 1.0.0\n");
}
