// userauth as scripts and new users meet it: the exit status when nothing could be called, a
// batch that stops once the WSDL document failed to load, --verbose, the progress of a file and
// the hint of a terminal waiting for input.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "LoopbackServer.h"
#include "SoapAnswers.h"
#include "UserauthFiles.h"
#include "UserauthProcess.h"

namespace {

using Args = std::vector<std::string>;

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const std::string NotCalled =
    "userauth: the WSDL document did not load, so no later AuthID is called; each is written "
    "with that failure (--keep-going calls them)\n";

}  // namespace

// The server refuses the WSDL document (404): each load fails the same way, so the later AuthIDs
// are only written as failed, one record each, unless --keep-going asks for a fetch each.
TEST(UserauthScripts, AfterTheWsdlFailedToLoadTheRestIsWrittenAsFailedNotCalled) {
  struct Case {
    const char* name;
    Args args;
    std::string err;
    size_t fetches;
  };
  const std::vector<Case> cases = {
      {.name = "tsv", .args = {"--format", "tsv"}, .err = NotCalled, .fetches = 1},
      {.name = "json", .args = {"--format", "json"}, .err = NotCalled, .fetches = 1},
      {.name = "--keep-going", .args = {"--format", "tsv", "--keep-going"}, .err = "",
       .fetches = 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server(std::vector<ScriptedReply>(
        3, {.bytes = HttpAnswer("HTTP/1.1 404 Not Found", {}, "no")}));
    Args args = {"--wsdl-location", server.Url("/Authenticate.asmx?wsdl")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const UserauthEnd end = RunUserauth(args, "a\nb\r\nc\n");
    EXPECT_EQ(end.status, 3);
    EXPECT_EQ(end.err, c.err);
    EXPECT_EQ(server.Requests().size(), c.fetches);
    const std::vector<std::string> records = LinesOf(end.out);
    ASSERT_EQ(records.size(), 3u) << end.out;
    for (const std::string& record : records) {
      SCOPED_TRACE(record);
      EXPECT_NE(record.find("Unable to load WSDL File/Location: " + args[1] + ".  Error [Not Found "
                            "(404)"),
                std::string::npos);
    }
    EXPECT_TRUE(records[1].starts_with(c.args[1] == "json" ? "{\"AuthID\":\"b\"," : "b\t"));
  }
}

TEST(UserauthScripts, InTextTheFailedLoadIsShownOnceAndTheRestIsNotCalled) {
  LoopbackServer server({{.bytes = HttpAnswer("HTTP/1.1 404 Not Found", {}, "no")}});
  const std::string location = server.Url("/Authenticate.asmx?wsdl");
  const UserauthEnd end = RunUserauth({"--wsdl-location", location, "a", "b"});
  EXPECT_EQ(end.status, 3);
  EXPECT_EQ(end.out, "");
  EXPECT_EQ(end.err, "AuthID:   a\nError:    Unable to load WSDL File/Location: " + location +
                         ".  Error [Not Found (404) - '" + location +
                         "'].\nuserauth: the WSDL document did not load, so no later AuthID is "
                         "called (--keep-going calls them)\n");
  LoopbackServer alone({{.bytes = HttpAnswer("HTTP/1.1 404 Not Found", {}, "no")}});
  const UserauthEnd one = RunUserauth({"--wsdl-location", alone.Url("/x?wsdl"), "a"});
  EXPECT_EQ(one.status, 3);
  EXPECT_TRUE(one.err.ends_with("'].\n")) << one.err;  // nothing later to say anything of
}

// A call the service answered, even with a refusal, is a call made: 1, not 3.
TEST(UserauthScripts, TheStatusTellsNothingCalledFromOneFailure) {
  const std::string refused = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/";
  const WsdlFile down(refused);
  EXPECT_EQ(RunUserauth({"--wsdl-location", down.Path(), "a", "b"}).status, 3);
  // A WSDL document that names no address for the calls: each fails before anything is sent.
  const std::regex address("<\\w+:address [^>]*/>");
  const TestFile nowhere("nowhere.wsdl", std::regex_replace(CapturedWsdlFor(refused), address, ""));
  const UserauthEnd unaddressed = RunUserauth({"--wsdl-location", nowhere.Path(), "a", "b"});
  EXPECT_EQ(unaddressed.status, 3);
  EXPECT_EQ(CountOf(unaddressed.err, "Unable to retrieve the URL endpoint"), 2u) << unaddressed.err;
  LoopbackServer server({{.bytes = XmlAnswer(PersonAnswer())},
                         {.bytes = HttpAnswer("HTTP/1.1 500 Internal Server Error", {}, "x")}});
  const WsdlFile up(server.Url());
  EXPECT_EQ(RunUserauth({"--wsdl-location", up.Path(), "a", "b"}).status, 1);
  EXPECT_EQ(RunUserauth({"--wsdl-location", up.Path()}).status, 0);  // nothing to call
}

TEST(UserauthScripts, VerboseSaysTheSettingsThenWhereTheCallsGo) {
  LoopbackServer server({{.bytes = XmlAnswer(PersonAnswer())}, {.bytes = XmlAnswer(PersonAnswer())}});
  const WsdlFile wsdl(server.Url());
  const UserauthEnd end =
      RunUserauth({"--wsdl-location", wsdl.Path(), "--verbose", "--format", "tsv", "a", "b"});
  EXPECT_EQ(end.status, 0);
  EXPECT_TRUE(end.err.starts_with("userauth: WSDL location: " + wsdl.Path() + "\n")) << end.err;
  EXPECT_TRUE(end.err.ends_with("userauth: service address: " + server.Url("/Authenticate.asmx") +
                                "\nuserauth: SOAP action: http://tempuri.org/UserAuth\n"))
      << end.err;
  EXPECT_EQ(CountOf(end.err, "service address"), 1u);
  EXPECT_EQ(LinesOf(end.out).size(), 2u);
}

TEST(UserauthScripts, WithAFileAsInputTheProgressShowsThePartOfItRead) {
  const WsdlFile wsdl("http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/");
  const TestFile input("authids.txt", "x\ny\nz\n");
  UserauthProcess process({"--wsdl-location", wsdl.Path(), "--format", "json"},
                          UserauthProcess::Streams::Terminal, {.inFile = input.Path()});
  const UserauthEnd end = process.Finish();
  EXPECT_EQ(end.status, 3);
  EXPECT_EQ(LinesOf(end.out).size(), 3u);
  EXPECT_NE(end.err.find("\r\x1b[K3 done, 100 % of the file, "), std::string::npos) << end.err;
  EXPECT_TRUE(end.err.ends_with(" calls/s, 3 failed\r\x1b[K")) << end.err;
}

TEST(UserauthScripts, ATerminalWaitingForAuthIdsSaysHowToGiveThemAndEnd) {
  UserauthProcess process({"--wsdl-location", "/nowhere.wsdl"}, UserauthProcess::Streams::Terminal);
  const std::string hint =
      "userauth: no AuthID given: type them one a line, and end with Ctrl-D\n";
  EXPECT_TRUE(process.WaitFor([&](const std::string&, const std::string& err) {
    return err.find(hint) != std::string::npos;
  })) << process.Err();
  process.Type("\x04");  // Ctrl-D: the end of the input
  const UserauthEnd end = process.Finish();
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(end.err, hint);
}
