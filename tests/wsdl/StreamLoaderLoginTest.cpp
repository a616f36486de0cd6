// A login given at the prompt for a document's server serves the fetches that follow.

#include <gtest/gtest.h>

#include "AuthServerProcess.h"
#include "wsdl/TStreamLoader.h"

TEST(StreamLoaderLogin, IsAskedForOnceAcrossFetches) {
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
