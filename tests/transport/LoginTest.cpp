// Servers and proxies that demand a login: the handler is asked once per challenge, its
// credentials go out in the scheme the challenger asks for, and a refused login asks again.

#include <curl/curl.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "AuthServerProcess.h"
#include "ErrorOf.h"
#include "Errors.h"
#include "TransportTest.h"

namespace {

using Login = std::pair<std::string, std::string>;

// A scripted prompt: answers each challenge with the next login, or cancels when none is left,
// and records what it was told.
struct ScriptedPrompt {
  ScriptedPrompt(std::initializer_list<Login> script) : logins(script) {}

  THandlerAnswer operator()(const THandlerContext& context) {
    told.push_back(context);
    if (!context.Challenged) return THandlerAnswer::GoOn;
    if (next == logins.size()) return THandlerAnswer::Cancelled;
    context.SetCredentials(logins[next].first, logins[next].second);
    ++next;
    return THandlerAnswer::SendAgain;
  }

  std::vector<THandlerContext> Challenges() const {
    std::vector<THandlerContext> challenges;
    for (const THandlerContext& context : told)
      if (context.Challenged) challenges.push_back(context);
    return challenges;
  }

  std::vector<Login> logins;
  std::size_t next = 0;
  std::vector<THandlerContext> told;
};

// Installs `prompt` on `transport` by reference, so the test can read what it was told.
void Install(THTTPReqResp& transport, ScriptedPrompt& prompt) {
  transport.ErrorHandler = [&prompt](const THandlerContext& context) { return prompt(context); };
}

std::string PortOf(const std::string& url) {
  const std::size_t colon = url.rfind(':');
  return url.substr(colon + 1, url.find('/', colon) - colon - 1);
}

}  // namespace

class LoginTest : public TransportTest, public ::testing::WithParamInterface<const char*> {
 protected:
  AuthServerProcess server{GetParam(), "alice", "s3cret:ä", "Intranet A"};
};

TEST_P(LoginTest, APostPromptsOnceAndTheNextCallNotAgain) {
  ScriptedPrompt prompt{{"alice", "s3cret:ä"}};
  Install(transport, prompt);
  EXPECT_EQ(Post(server.Url(), "<e/>"), "<ok/>");
  EXPECT_EQ(Post(server.Url(), "<e/>"), "<ok/>");
  const auto challenges = prompt.Challenges();
  ASSERT_EQ(challenges.size(), 1u);
  EXPECT_EQ(challenges[0].StatusCode, 401);
  EXPECT_EQ(challenges[0].Realm, "Intranet A");
  EXPECT_EQ(challenges[0].Server, "127.0.0.1:" + PortOf(server.Url()));
  EXPECT_FALSE(challenges[0].Proxy);
  EXPECT_FALSE(challenges[0].Refused);
  EXPECT_FALSE(challenges[0].Encrypted);
  EXPECT_EQ(transport.UserName, "alice");
}

TEST_P(LoginTest, ARefusedLoginAsksAgainAndSaysSo) {
  ScriptedPrompt prompt{{"alice", "wrong"}, {"alice", "s3cret:ä"}};
  Install(transport, prompt);
  EXPECT_EQ(Post(server.Url(), "<e/>"), "<ok/>");
  const auto challenges = prompt.Challenges();
  ASSERT_EQ(challenges.size(), 2u);
  EXPECT_FALSE(challenges[0].Refused);
  EXPECT_TRUE(challenges[1].Refused);
}

TEST_P(LoginTest, CancelEndsSilentlyWithoutTheBody) {
  ScriptedPrompt prompt{{"alice", "wrong"}};
  Install(transport, prompt);
  transport.PrepareCall(TestAction, server.Url());
  std::istringstream request("<e/>");
  std::string response;
  EXPECT_THROW(transport.ExchangeRequest(request, response), EAbort);
  EXPECT_EQ(response, "");
  EXPECT_EQ(prompt.Challenges().size(), 2u);
}

TEST_P(LoginTest, AFetchPromptsForItsOwnTransport) {
  ScriptedPrompt prompt{{"alice", "s3cret:ä"}};
  Install(transport, prompt);
  transport.SetURL(server.Url() + "Authenticate.asmx?wsdl");
  std::string document;
  transport.FetchDocument(document);
  EXPECT_EQ(document, "<ok/>");
  EXPECT_EQ(prompt.Challenges().size(), 1u);
  EXPECT_EQ(prompt.told.size(), 1u) << "a fetch hears only of the challenge";
}

TEST_P(LoginTest, ALargeBodyIsSentAgainWhole) {
  ScriptedPrompt prompt{{"alice", "s3cret:ä"}};
  Install(transport, prompt);
  EXPECT_EQ(Post(server.Url(), std::string(100000, 'x')), "<ok/>");
  EXPECT_EQ(prompt.Challenges().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Schemes, LoginTest, ::testing::Values("Basic", "Digest"));

TEST_F(TransportTest, BasicCredentialsGoOutOnceChallengedAndThenAhead) {
  const std::string challenge =
      HttpAnswer("HTTP/1.1 401 Unauthorized", {"WWW-Authenticate: Basic realm=\"r\""}, "no");
  LoopbackServer server({{challenge}, {XmlAnswer("<ok/>")}, {XmlAnswer("<ok/>")}});
  ScriptedPrompt prompt{{"alice", "secret"}};
  Install(transport, prompt);
  EXPECT_EQ(Post(server.Url("/"), "<e/>"), "<ok/>");
  EXPECT_EQ(Post(server.Url("/"), "<e/>"), "<ok/>");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].bytes.find("Authorization:"), std::string::npos);
  for (std::size_t i : {1u, 2u})
    EXPECT_NE(requests[i].bytes.find("\r\nAuthorization: Basic YWxpY2U6c2VjcmV0\r\n"),
              std::string::npos)
        << i;
  EXPECT_EQ(prompt.Challenges().size(), 1u);
}

TEST_F(TransportTest, AProxyChallengeSetsTheProxyCredentials) {
  LoopbackServer proxy({{HttpAnswer("HTTP/1.1 407 Proxy Authentication Required",
                                    {"Proxy-Authenticate: Basic realm=\"gate\""}, "")},
                        {XmlAnswer("<ok/>")}});
  transport.Proxy = proxy.Url("");
  ScriptedPrompt prompt{{"bob", "pw"}};
  Install(transport, prompt);
  EXPECT_EQ(Post("http://service.invalid/Authenticate.asmx", "<e/>"), "<ok/>");
  const auto challenges = prompt.Challenges();
  ASSERT_EQ(challenges.size(), 1u);
  EXPECT_TRUE(challenges[0].Proxy);
  EXPECT_EQ(challenges[0].Realm, "gate");
  EXPECT_EQ(challenges[0].Server, "127.0.0.1:" + std::to_string(proxy.Port()));
  EXPECT_EQ(transport.ProxyUserName, "bob");
  EXPECT_EQ(transport.UserName, "");
  ASSERT_EQ(proxy.Requests().size(), 2u);
  EXPECT_NE(proxy.Requests()[1].bytes.find("\r\nProxy-Authorization: Basic Ym9iOnB3\r\n"),
            std::string::npos);
}

TEST_F(TransportTest, AnUnchallenged401IsTheStatusError) {
  const std::string bare = HttpAnswer("HTTP/1.1 401 Unauthorized", {}, "no");
  LoopbackServer server({{bare}, {bare}});
  ScriptedPrompt prompt{{"alice", "secret"}};
  Install(transport, prompt);
  const std::string url = server.Url("/a.asmx");
  const auto error = ErrorOf<ESOAPHTTPException>([&] { Post(url, "<e/>"); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Message(), "Unauthorized (401) - '" + url + "'");
  EXPECT_EQ(error->StatusCode(), 401);
  transport.SetURL(url);
  std::string document;
  EXPECT_THROW(transport.FetchDocument(document), ESOAPHTTPException);
  EXPECT_EQ(document, "");
  ASSERT_EQ(prompt.told.size(), 1u) << "the POST's handler goes on; a fetch does not ask";
  EXPECT_FALSE(prompt.told[0].Challenged);
}

// A login given for one server stays with it: another server reached by the same transport,
// by a POST on the kept session or by a fetch, gets no Authorization line, and its own
// challenge prompts anew.
class LoginOriginTest : public TransportTest, public ::testing::WithParamInterface<bool> {
 protected:
  std::string Send(const std::string& url) {
    if (!GetParam()) return Post(url, "<e/>");
    transport.SetURL(url);
    std::string document;
    transport.FetchDocument(document);
    return document;
  }
};

TEST_P(LoginOriginTest, ALoginIsNotSentToAnotherServer) {
  const std::string challenge =
      HttpAnswer("HTTP/1.1 401 Unauthorized", {"WWW-Authenticate: Basic realm=\"r\""}, "no");
  LoopbackServer a({{challenge}, {XmlAnswer("<ok/>")}});
  LoopbackServer b({{challenge}, {XmlAnswer("<ok/>")}});
  ScriptedPrompt prompt{{"alice", "secret"}, {"carol", "pw"}};
  Install(transport, prompt);
  EXPECT_EQ(Send(a.Url("/a")), "<ok/>");
  EXPECT_EQ(Send(b.Url("/b")), "<ok/>");
  const auto received = b.Requests();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].bytes.find("Authorization:"), std::string::npos) << received[0].bytes;
  EXPECT_NE(received[1].bytes.find("\r\nAuthorization: Basic Y2Fyb2w6cHc=\r\n"), std::string::npos);
  const auto challenges = prompt.Challenges();
  ASSERT_EQ(challenges.size(), 2u);
  EXPECT_EQ(challenges[1].Server, "127.0.0.1:" + std::to_string(b.Port()));
  EXPECT_FALSE(challenges[1].Refused);
}

INSTANTIATE_TEST_SUITE_P(Reaches, LoginOriginTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& reach) {
                           return reach.param ? "Fetch" : "Post";
                         });
