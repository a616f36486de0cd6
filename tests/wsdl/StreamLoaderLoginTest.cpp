// A login given at the prompt for a document's server serves the fetches that follow from that
// server, and only those.

#include <gtest/gtest.h>

#include "AuthServerProcess.h"
#include "LoopbackServer.h"
#include "ServerProcess.h"
#include "wsdl/TStreamLoader.h"

TEST(StreamLoaderLogin, IsAskedForOnceAcrossFetches) {
  SKIP_WITHOUT_SERVERS();
  AuthServerProcess server("Basic", "alice", "s3cret", "Documents");
  TStreamLoader loader;
  int prompts = 0;
  loader.Transport().ErrorHandler = [&](const THandlerContext& context) {
    if (!context.Challenged) return THandlerAnswer::GoOn;
    ++prompts;
    context.SetCredentials("alice", "s3cret");
    return THandlerAnswer::SendAgain;
  };
  EXPECT_EQ(loader.Load(server.Url() + "main.wsdl"), "<ok/>");
  EXPECT_EQ(loader.Load(server.Url() + "import.wsdl"), "<ok/>");
  EXPECT_EQ(prompts, 1);
}

TEST(StreamLoaderLogin, StaysWithTheServerItWasGivenFor) {
  SKIP_WITHOUT_SERVERS();
  AuthServerProcess server("Basic", "alice", "s3cret", "Documents");
  LoopbackServer other({{XmlAnswer("<ok/>")}});
  TStreamLoader loader;
  loader.Transport().ErrorHandler = [](const THandlerContext& context) {
    if (!context.Challenged) return THandlerAnswer::GoOn;
    context.SetCredentials("alice", "s3cret");
    return THandlerAnswer::SendAgain;
  };
  EXPECT_EQ(loader.Load(server.Url() + "main.wsdl"), "<ok/>");
  EXPECT_EQ(loader.Load(other.Url("/import.wsdl")), "<ok/>");
  ASSERT_EQ(other.Requests().size(), 1u);
  EXPECT_EQ(other.Requests()[0].bytes.find("Authorization:"), std::string::npos);
}
