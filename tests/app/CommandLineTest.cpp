/*
 * Checks how the window program's command line is read, in two parts. A table of argument lists
 * goes through ParseCommandLine and is compared with the expected action and settings. A separate
 * test covers TakeQtOptions, which removes Qt's own options from the arguments first, because
 * ParseCommandLine refuses them.
 */
#include "CommandLine.h"
#include "QtOptions.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

using Action = CommandLine::Action;

// One argument list and its expected outcome. The location and namespace are compared only when
// `action` is Run, so the other rows leave them empty.
struct LineCase {
  std::vector<std::string> args;
  Action action;
  std::string wsdlLocation;
  std::optional<std::string> targetNamespace;
};

// GoogleTest finds this overload by argument-dependent lookup and names a failing case by its
// arguments. The brackets show where each one ends, as in [--wsdl-location][x].
void PrintTo(const LineCase& c, std::ostream* os) {
  for (const std::string& arg : c.args) *os << '[' << arg << ']';
}

class CommandLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineCases, Parses) {
  const LineCase& c = GetParam();
  const CommandLine line = ParseCommandLine(c.args);
  EXPECT_EQ(line.action, c.action) << line.message;
  // Help, Version and Refuse all hand their text back in `message`, so an empty one is an error
  // whatever the action.
  if (c.action != Action::Run) {
    EXPECT_FALSE(line.message.empty());
    return;
  }
  EXPECT_EQ(line.settings.wsdlLocation, c.wsdlLocation);
  EXPECT_EQ(line.settings.targetNamespace, c.targetNamespace);
}

const std::string DefLoc = "http://localhost/Authenticate.asmx?wsdl";
const std::optional<std::string> DefNs;  // none given: the WSDL's

// The namespace rows fix the rule from both sides: the scheme may be in capitals and is kept as
// typed, while https, a missing final slash, an empty host or a space is refused. Of the rows with
// raw bytes, FF never occurs in UTF-8, C0 AF is an overlong form and ED A0 80 encodes a surrogate,
// so all three are refused; the last is a well-formed sequence and passes.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineCases,
    ::testing::Values(
        LineCase{{}, Action::Run, DefLoc, DefNs},
        LineCase{{"--wsdl-location", "https://h:8443/a.asmx?wsdl"},
                 Action::Run,
                 "https://h:8443/a.asmx?wsdl",
                 DefNs},
        LineCase{{"--wsdl-location=/tmp/a b.wsdl"}, Action::Run, "/tmp/a b.wsdl", DefNs},
        LineCase{{"--target-namespace", "http://example.com/auth/"},
                 Action::Run,
                 DefLoc,
                 "http://example.com/auth/"},
        LineCase{
            {"--target-namespace=HTTP://Example.com/"}, Action::Run, DefLoc, "HTTP://Example.com/"},
        LineCase{{"--help"}, Action::Help, "", {}},
        LineCase{{"--wsdl-location", "x", "--version"}, Action::Version, "", {}},
        LineCase{{"--target-namespace", "http://example.com/auth"}, Action::Refuse, "", {}},
        LineCase{{"--target-namespace", "https://example.com/"}, Action::Refuse, "", {}},
        LineCase{{"--target-namespace", "urn:auth/"}, Action::Refuse, "", {}},
        LineCase{{"--target-namespace", "http:///"}, Action::Refuse, "", {}},
        LineCase{{"--target-namespace", "http://a b/"}, Action::Refuse, "", {}},
        LineCase{{"--wsdl-location"}, Action::Refuse, "", {}},
        LineCase{{"--wsdl-location="}, Action::Refuse, "", {}},
        LineCase{{"--wsdl-location", " \t\r\n"}, Action::Refuse, "", {}},
        LineCase{{"--target-namespace", "http://a\xFF/"}, Action::Refuse, "", {}},
        LineCase{{"--target-namespace", "http://a\xC0\xAF/"}, Action::Refuse, "", {}},
        LineCase{{"--target-namespace", "http://a\xED\xA0\x80/"}, Action::Refuse, "", {}},
        LineCase{{"--target-namespace", "http://\xE8\xAE\xA4/"},
                 Action::Run,
                 DefLoc,
                 "http://\xE8\xAE\xA4/"},
        LineCase{{"--bogus"}, Action::Refuse, "", {}},
        LineCase{{"-platform", "offscreen"}, Action::Refuse, "", {}},
        LineCase{{"stray"}, Action::Refuse, "", {}}));

TEST(QtOptions, AreTakenWithTheirValuesAndTheRestIsLeft) {
  using Args = std::vector<std::string>;
  // An option that takes a value takes the next argument whatever it looks like: "-style" takes
  // "-x", and "--geometry" takes "+1+2". The "=" form is taken here with two dashes, but
  // "-platform=xcb" stays behind.
  Args args = {"-platform",
               "offscreen",
               "--wsdl-location",
               "w.wsdl",
               "--style=fusion",
               "-reverse",
               "--geometry",
               "+1+2",
               "-style",
               "-x",
               "--qmljsdebugger=port:1",
               "-platform=xcb",
               "--help"};
  EXPECT_EQ(TakeQtOptions(args),
            (Args{"-platform", "offscreen", "--style=fusion", "-reverse", "--geometry", "+1+2",
                  "-style", "-x", "--qmljsdebugger=port:1"}));
  // The arguments left keep their order, ready for ParseCommandLine.
  EXPECT_EQ(args, (Args{"--wsdl-location", "w.wsdl", "-platform=xcb", "--help"}));
  Args last = {"--wsdl-location", "w.wsdl", "-style"};  // no value: not Qt's, and refused
  EXPECT_EQ(TakeQtOptions(last), Args{});
  EXPECT_EQ(ParseCommandLine(last).action, Action::Refuse);
}
