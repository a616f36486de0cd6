/*
 * Hands ParseUserauthLine argument lists without a program name and checks the struct it returns,
 * so no process is started. The action and its message are read from the line member, the format,
 * flags and AuthIDs from fields beside it.
 */
#include "UserauthLine.h"

#include <gtest/gtest.h>

using Action = CommandLine::Action;
using Args = std::vector<std::string>;

TEST(UserauthLine, FormatDefaultsToTextAndTakesTheThreeNames) {
  EXPECT_EQ(ParseUserauthLine({}).format, OutputFormat::Text);
  EXPECT_EQ(ParseUserauthLine({"--format", "tsv"}).format, OutputFormat::Tsv);
  // The option's value must not be taken for an AuthID, and both AuthIDs keep their order.
  const UserauthLine json = ParseUserauthLine({"a", "--format=json", "b"});
  EXPECT_EQ(json.format, OutputFormat::Json);
  EXPECT_EQ(json.authIds, (Args{"a", "b"}));
}

TEST(UserauthLine, RefusesAnUnknownFormatOrOptionAndKeepsDashedAuthIdsAfterTwoDashes) {
  // "TSV" shows that format names are case-sensitive, the lone --format that a missing value is
  // refused.
  for (const Args& args : {Args{"--format", "xml"}, Args{"--format", "TSV"}, Args{"-x"},
                           Args{"--format"}, Args{"--target-namespace=urn:x/"}}) {
    const UserauthLine read = ParseUserauthLine(args);
    EXPECT_EQ(read.line.action, Action::Refuse) << args[0];
    EXPECT_TRUE(read.line.message.starts_with("userauth: ")) << read.line.message;
  }
  EXPECT_EQ(ParseUserauthLine({"--", "-x"}).authIds, Args{"-x"});
}

TEST(UserauthLine, FlagsAndAHelpThatSaysTheInputTheStatusesAndExamples) {
  const UserauthLine plain = ParseUserauthLine({"a"});
  EXPECT_FALSE(plain.keepGoing || plain.verbose);
  const UserauthLine both = ParseUserauthLine({"--keep-going", "a", "--verbose"});
  EXPECT_TRUE(both.keepGoing && both.verbose);
  EXPECT_EQ(both.authIds, Args{"a"});
  EXPECT_EQ(ParseUserauthLine({"-V"}).line.action, Action::Version);
  const std::string help = ParseUserauthLine({"--help"}).line.message;
  // The line breaks and spaces around each status keep a digit elsewhere in the help from
  // matching.
  for (const char* part : {"--keep-going", "--verbose", "one AuthID a line, LF or CR LF",
                           "Exit status:\n  0 ", "\n  1 ", "\n  2 ", "\n  3 ", "\n  130 ",
                           "Examples:\n  userauth --wsdl-location"})
    EXPECT_NE(help.find(part), std::string::npos) << part;
}
