#include "UserauthLine.h"

#include <gtest/gtest.h>

using Action = CommandLine::Action;
using Args = std::vector<std::string>;

TEST(UserauthLine, FormatDefaultsToTextAndTakesTheThreeNames) {
  EXPECT_EQ(ParseUserauthLine({}).format, OutputFormat::Text);
  EXPECT_EQ(ParseUserauthLine({"--format", "tsv"}).format, OutputFormat::Tsv);
  const UserauthLine json = ParseUserauthLine({"a", "--format=json", "b"});
  EXPECT_EQ(json.format, OutputFormat::Json);
  EXPECT_EQ(json.authIds, (Args{"a", "b"}));
}

TEST(UserauthLine, RefusesAnUnknownFormatOrOptionAndKeepsDashedAuthIdsAfterTwoDashes) {
  for (const Args& args : {Args{"--format", "xml"}, Args{"--format", "TSV"}, Args{"-x"},
                           Args{"--format"}, Args{"--target-namespace=urn:x/"}}) {
    const UserauthLine read = ParseUserauthLine(args);
    EXPECT_EQ(read.line.action, Action::Refuse) << args[0];
    EXPECT_TRUE(read.line.message.starts_with("userauth: ")) << read.line.message;
  }
  EXPECT_EQ(ParseUserauthLine({"--", "-x"}).authIds, Args{"-x"});
}
