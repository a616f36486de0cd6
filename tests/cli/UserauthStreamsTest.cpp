// userauth's standard streams when they fail or are missing: a full disk, a reader that has
// gone, a closed descriptor, input that cannot be read. Each ends the run at once, says why, and
// calls nothing more.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "LoopbackServer.h"
#include "SoapAnswers.h"
#include "UserauthFiles.h"
#include "UserauthProcess.h"

namespace {

// A service that answers every call with a person's record.
class PersonService {
 public:
  PersonService() : server_(std::vector<ScriptedReply>(8, {.bytes = XmlAnswer(PersonAnswer())})),
                    wsdl_(server_.Url()) {}

  std::vector<std::string> Args(std::vector<std::string> more) const {
    more.insert(more.begin(), {"--wsdl-location", wsdl_.Path()});
    return more;
  }
  size_t Calls() const { return server_.Requests().size(); }

 private:
  LoopbackServer server_;
  WsdlFile wsdl_;
};

}  // namespace

TEST(UserauthStreams, AStreamThatFailsEndsTheRunAtOnceSayingWhy) {
  struct Case {
    const char* name;
    UserauthRedirects redirects;
    std::vector<std::string> args;
    int status;
    std::string err;
    size_t calls;
  };
  const std::vector<Case> cases = {
      {.name = "a full disk, text",
       .redirects = {.outFile = "/dev/full"},
       .args = {"a", "b", "c"},
       .status = 1,
       .err = "userauth: cannot write to standard output: No space left on device\n",
       .calls = 1},
      {.name = "a full disk, JSON",
       .redirects = {.outFile = "/dev/full"},
       .args = {"--format", "json", "a", "b"},
       .status = 1,
       .err = "userauth: cannot write to standard output: No space left on device\n",
       .calls = 1},
      // Else libcurl's first socket would take descriptor 1 and get the records.
      {.name = "standard output closed",
       .redirects = {.closeOut = true},
       .args = {"a", "b"},
       .status = 1,
       .err = "userauth: cannot write to standard output: it is closed\n",
       .calls = 0},
      {.name = "standard input closed, no AuthIDs",
       .redirects = {.closeIn = true},
       .args = {},
       .status = 2,
       .err = "userauth: standard input is closed: give the AuthIDs as arguments, or one a line "
              "on it\n",
       .calls = 0},
      {.name = "standard input closed, AuthIDs given",
       .redirects = {.closeIn = true},
       .args = {"--format", "tsv", "a"},
       .status = 0,
       .err = "",
       .calls = 1},
      {.name = "standard input a folder",
       .redirects = {.inFile = "/"},
       .args = {},
       .status = 1,
       .err = "userauth: cannot read standard input: Is a directory\n",
       .calls = 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PersonService service;
    const UserauthEnd end = RunUserauth(service.Args(c.args), "", c.redirects);
    EXPECT_EQ(end.status, c.status);
    EXPECT_EQ(end.err, c.err);
    EXPECT_EQ(service.Calls(), c.calls);
  }
}

// SIGPIPE is ignored here, as under nohup and some CI runners, and the child inherits that: the
// write fails with EPIPE instead of ending the process.
TEST(UserauthStreams, AReaderThatHasGoneEndsTheRunAfterTheCallUnderWay) {
  const PersonService service;
  UserauthProcess process(service.Args({"--format", "tsv"}));
  process.Type("a\n");
  ASSERT_TRUE(process.WaitFor([](const std::string& out, const std::string&) {
    return out.find('\n') != std::string::npos;
  })) << process.Err();
  process.CloseOutput();
  process.Type("b\nc\nd\n");
  process.EndInput();
  const UserauthEnd end = process.Finish();
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.err, "userauth: cannot write to standard output: Broken pipe\n");
  EXPECT_EQ(service.Calls(), 2u);
}

// A pipe left non-blocking fills while its reader waits: userauth waits for room, and every
// record arrives. 2 000 records of a failed load, about 400 kB, are far more than a pipe holds.
TEST(UserauthStreams, AFullNonBlockingPipeIsWaitedOnAndGetsEveryRecord) {
  std::vector<std::string> args = {"--wsdl-location", "/nowhere.wsdl", "--format", "tsv"};
  for (int i = 0; i < 2000; ++i) args.push_back("id-" + std::to_string(i));
  UserauthProcess process(args, UserauthProcess::Streams::Pipes, {.nonBlockingOut = true});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the pipe fills meanwhile
  const UserauthEnd end = process.Finish();
  EXPECT_EQ(end.status, 3) << end.err;
  EXPECT_EQ(std::count(end.out.begin(), end.out.end(), '\n'), 2000);
  EXPECT_EQ(end.err.find("cannot write"), std::string::npos) << end.err;
}
