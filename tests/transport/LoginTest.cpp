// Servers and proxies that demand a login: the handler is asked once per challenge, its
// credentials go out in the scheme the challenger asks for, a refused login asks again, and a
// login kept in a shared store serves the transports that share it.

#include <curl/curl.h>

#include <initializer_list>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "AuthServerProcess.h"
#include "ErrorOf.h"
#include "Errors.h"
#include "ServerProcess.h"
#include "TlsServerProcess.h"
#include "TransportTest.h"
#include "UnderWine.h"
#include "transport/AuthChallenge.h"
#include "transport/LoginStore.h"
#include "transport/TlsFiles.h"

namespace {

using Login = std::pair<std::string, std::string>;

// A scripted prompt: answers each challenge with the next login, or cancels when none is left,
// and records what it was told.
struct ScriptedPrompt {
  // Lets a test write the logins in braces. Empty braces give an empty script, which cancels at
  // the first challenge.
  ScriptedPrompt(std::initializer_list<Login> script) : logins(script) {}

  // Records the context before deciding, so that calls which are no challenge show up in `told` as
  // well. Those are answered with GoOn and use up no login. For a challenge the credentials are
  // set first, because SendAgain itself carries none.
  THandlerAnswer operator()(const THandlerContext& context) {
    told.push_back(context);
    if (!context.Challenged) return THandlerAnswer::GoOn;
    if (next == logins.size()) return THandlerAnswer::Cancelled;
    context.SetCredentials(logins[next].first, logins[next].second);
    ++next;
    return THandlerAnswer::SendAgain;
  }

  // Filters out the calls that were not challenges; tests that care about those read `told`
  // directly.
  std::vector<THandlerContext> Challenges() const {
    std::vector<THandlerContext> challenges;
    for (const THandlerContext& context : told)
      if (context.Challenged) challenges.push_back(context);
    return challenges;
  }

  std::vector<Login> logins;
  // Index of the next login to hand out; once it equals the size of the script, a further
  // challenge is cancelled.
  std::size_t next = 0;
  std::vector<THandlerContext> told;
};

// Installs `prompt` on `transport` by reference, so the test can read what it was told.
void Install(THTTPReqResp& transport, ScriptedPrompt& prompt) {
  // The handler holds a reference, so the prompt has to outlive the last call on the transport. In
  // the fixture tests the prompt is a local that dies before the fixture's transport, so nothing
  // may be sent after the test body.
  transport.ErrorHandler = [&prompt](const THandlerContext& context) { return prompt(context); };
}

std::string PortOf(const std::string& url) {
  const std::size_t colon = url.rfind(':');
  return url.substr(colon + 1, url.find('/', colon) - colon - 1);
}

}  // namespace

// Its tests run once for Basic and once for Digest; the parameter is the scheme that the server
// process demands.
class LoginTest : public TransportTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // A skip raised here keeps the test body from running.
  void SetUp() override {
    SKIP_WITHOUT_SERVERS();
    TransportTest::SetUp();
    if (std::string(GetParam()) == "Digest")
      SKIP_UNDER_WINE("Wine's security layer has no Digest provider (the 401 goes unanswered)");
  }

  // A member, so it is constructed before SetUp runs. The password holds a colon and a letter
  // outside ASCII: Basic joins name and password with a colon and splits at the first one, and the
  // letter shows that the encoding survives the trip.
  AuthServerProcess server{GetParam(), "alice", "s3cret:ä", "Intranet A"};
};

TEST_P(LoginTest, APostPromptsOnceAndTheNextCallNotAgain) {
  // One login only: if the second call were challenged again, the prompt would cancel and Post
  // would throw.
  ScriptedPrompt prompt{{"alice", "s3cret:ä"}};
  Install(transport, prompt);
  EXPECT_EQ(Post(server.Url(), "<e/>"), "<ok/>");
  EXPECT_EQ(Post(server.Url(), "<e/>"), "<ok/>");
  const auto challenges = prompt.Challenges();
  ASSERT_EQ(challenges.size(), 1u);
  EXPECT_EQ(challenges[0].StatusCode, 401);
  EXPECT_EQ(challenges[0].Realm, "Intranet A");
  // Host and port without scheme or path, which is what the user is shown as the asking party.
  EXPECT_EQ(challenges[0].Server, "127.0.0.1:" + PortOf(server.Url()));
  EXPECT_FALSE(challenges[0].Proxy);
  EXPECT_FALSE(challenges[0].Refused);
  EXPECT_FALSE(challenges[0].Encrypted);
  // The login stays in the transport's own fields, where the next call finds it.
  EXPECT_EQ(transport.UserName, "alice");
}

TEST_P(LoginTest, ARefusedLoginAsksAgainAndSaysSo) {
  // The first pair draws a second 401. That challenge has to say Refused, and the first must not,
  // since nothing had been sent by then.
  ScriptedPrompt prompt{{"alice", "wrong"}, {"alice", "s3cret:ä"}};
  Install(transport, prompt);
  EXPECT_EQ(Post(server.Url(), "<e/>"), "<ok/>");
  const auto challenges = prompt.Challenges();
  ASSERT_EQ(challenges.size(), 2u);
  EXPECT_FALSE(challenges[0].Refused);
  EXPECT_EQ(challenges[0].UserName, "");
  EXPECT_TRUE(challenges[1].Refused);
  EXPECT_EQ(challenges[1].UserName, "alice");  // shown again; only the password is asked anew
}

TEST_P(LoginTest, CancelEndsSilentlyWithoutTheBody) {
  // The one wrong login answers the first challenge. The second finds the script used up and is
  // cancelled, so two challenges are counted and the call ends in EAbort.
  ScriptedPrompt prompt{{"alice", "wrong"}};
  Install(transport, prompt);
  // ExchangeRequest is called directly so that the response can still be looked at after the
  // throw.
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
  // The fetch uses the same handler and the same credentials as a POST.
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
  // Part or all of the body may be gone by the time the 401 arrives, so the transport has to go
  // back to the start of the request before it sends again.
  EXPECT_EQ(Post(server.Url(), std::string(100000, 'x')), "<ok/>");
  EXPECT_EQ(prompt.Challenges().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Schemes, LoginTest, ::testing::Values("Basic", "Digest"));

TEST_F(TransportTest, BasicCredentialsGoOutOnceChallengedAndThenAhead) {
  const std::string challenge =
      HttpAnswer("HTTP/1.1 401 Unauthorized", {"WWW-Authenticate: Basic realm=\"r\""}, "no");
  // Replies are used in order. The first call takes the 401 and one answer; the second takes only
  // the last reply, as its login is sent ahead without waiting for a challenge.
  LoopbackServer server({{challenge}, {XmlAnswer("<ok/>")}, {XmlAnswer("<ok/>")}});
  ScriptedPrompt prompt{{"alice", "secret"}};
  Install(transport, prompt);
  EXPECT_EQ(Post(server.Url("/"), "<e/>"), "<ok/>");
  EXPECT_EQ(Post(server.Url("/"), "<e/>"), "<ok/>");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  // Nothing is offered before the server has asked.
  EXPECT_EQ(requests[0].bytes.find("Authorization:"), std::string::npos);
  // The value is the name and the password joined by a colon, in base64. The line end in front of
  // the header name keeps a Proxy-Authorization line from matching.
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
  // Names under .invalid never resolve, so an answer can only have come through the proxy.
  EXPECT_EQ(Post("http://service.invalid/Authenticate.asmx", "<e/>"), "<ok/>");
  const auto challenges = prompt.Challenges();
  ASSERT_EQ(challenges.size(), 1u);
  EXPECT_TRUE(challenges[0].Proxy);
  EXPECT_EQ(challenges[0].Realm, "gate");
  EXPECT_EQ(challenges[0].Server, "127.0.0.1:" + std::to_string(proxy.Port()));
  EXPECT_EQ(transport.ProxyUserName, "bob");
  // The proxy's login is kept apart from the server's, so it cannot be offered to the service
  // behind the proxy.
  EXPECT_EQ(transport.UserName, "");
  ASSERT_EQ(proxy.Requests().size(), 2u);
  EXPECT_NE(proxy.Requests()[1].bytes.find("\r\nProxy-Authorization: Basic Ym9iOnB3\r\n"),
            std::string::npos);
}

TEST_F(TransportTest, AnUnchallenged401IsTheStatusError) {
  // A 401 without a WWW-Authenticate line names no scheme to log in with, so it is handled like
  // other error statuses. The reply is scripted twice, for the POST and for the fetch.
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
  // The parameter chooses the way: false posts, true fetches. Both return the body, so the test
  // reads the same for either.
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
  // Two servers on the same host that differ only in their port, which is enough to make them
  // different origins for a login.
  LoopbackServer a({{challenge}, {XmlAnswer("<ok/>")}});
  LoopbackServer b({{challenge}, {XmlAnswer("<ok/>")}});
  ScriptedPrompt prompt{{"alice", "secret"}, {"carol", "pw"}};
  Install(transport, prompt);
  EXPECT_EQ(Send(a.Url("/a")), "<ok/>");
  EXPECT_EQ(Send(b.Url("/b")), "<ok/>");
  const auto received = b.Requests();
  ASSERT_EQ(received.size(), 2u);
  // The first request to the second server has to go out bare although the transport already holds
  // a login that worked for the first.
  EXPECT_EQ(received[0].bytes.find("Authorization:"), std::string::npos) << received[0].bytes;
  EXPECT_NE(received[1].bytes.find("\r\nAuthorization: Basic Y2Fyb2w6cHc=\r\n"), std::string::npos);
  const auto challenges = prompt.Challenges();
  ASSERT_EQ(challenges.size(), 2u);
  EXPECT_EQ(challenges[1].Server, "127.0.0.1:" + std::to_string(b.Port()));
  // The first server's login was never offered here, so this is a first question and not a
  // refusal.
  EXPECT_FALSE(challenges[1].Refused);
}

INSTANTIATE_TEST_SUITE_P(Reaches, LoginOriginTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& reach) {
                           // Names the two runs Post and Fetch in the test report instead of
                           // numbering them.
                           return reach.param ? "Fetch" : "Post";
                         });

namespace {

std::string ChallengeIn(const std::string& realm) {
  return HttpAnswer("HTTP/1.1 401 Unauthorized",
                    {"WWW-Authenticate: Basic realm=\"" + realm + "\""}, "no");
}

}  // namespace

// Transports that share a store of logins, as the proxy's do: a login given to one serves the
// others for the same server and realm without a prompt; another realm or server asks anew.
TEST_F(TransportTest, ALoginServesEveryTransportOfItsStoreForItsServerAndRealm) {
  // Three pairs of a challenge and an answer, used in this order: the fetcher, the poster, then
  // the third transport under another realm. The order of the calls below has to match.
  LoopbackServer server({{ChallengeIn("Staff")}, {XmlAnswer("<ok/>")}, {ChallengeIn("Staff")}, {XmlAnswer("<ok/>")},
                         {ChallengeIn("Other")}, {XmlAnswer("<ok/>")}});
  LoopbackServer elsewhere({{ChallengeIn("Staff")}, {XmlAnswer("<ok/>")}});
  const auto logins = std::make_shared<TLoginStore>();
  THTTPReqResp fetcher, poster, other;
  // The poster's script is empty on purpose: if it were prompted, the call would be cancelled with
  // EAbort. The third transport has one login for each of its two addresses.
  ScriptedPrompt fetchPrompt{{"alice", "secret"}}, postPrompt{}, otherPrompt{{"carol", "pw"}, {"dan", "pw"}};
  Install(fetcher, fetchPrompt);
  Install(poster, postPrompt);
  Install(other, otherPrompt);
  // The store is the only thing the three have in common; each keeps its own handler and session.
  for (THTTPReqResp* each : {&fetcher, &poster, &other}) each->Logins = logins;

  fetcher.SetURL(server.Url("/Authenticate.asmx?wsdl"));
  std::string document;
  fetcher.FetchDocument(document);
  poster.PrepareCall(TestAction, server.Url("/Authenticate.asmx"));
  std::istringstream request("<e/>");
  std::string answer;
  poster.ExchangeRequest(request, answer);
  EXPECT_EQ(answer, "<ok/>");
  EXPECT_TRUE(postPrompt.Challenges().empty());
  // Two requests for each transport: the poster too is challenged first, since the realm that
  // selects the stored login is known only from the challenge.
  ASSERT_EQ(server.Requests().size(), 4u);
  EXPECT_NE(server.Requests()[3].bytes.find("\r\nAuthorization: Basic YWxpY2U6c2VjcmV0\r\n"),
            std::string::npos);

  // Each address differs from the stored login's in one respect: the first has the same server but
  // another realm, the second the same realm on another server. Both have to prompt.
  for (const std::string& url : {server.Url("/other"), elsewhere.Url("/")}) {
    other.SetURL(url);
    other.FetchDocument(document);
  }
  ASSERT_EQ(otherPrompt.Challenges().size(), 2u);
  EXPECT_EQ(otherPrompt.Challenges()[0].Realm, "Other");
  EXPECT_EQ(otherPrompt.Challenges()[1].Server, "127.0.0.1:" + std::to_string(elsewhere.Port()));
}

// libcurl does not show the proxy's 407 to the CONNECT for an https address, only its code.
TEST_F(TransportTest, AProxyThatAsksForALoginBeforeATunnelIsAskedAsForHttp) {
  SKIP_WITHOUT_SERVERS();
  TlsServerProcess server;
  ServerProcess proxy({"python3", AUTH_SOURCE_DIR "/tests/support/connect_proxy.py", "bob", "pw",
                       "60"},
                      "the CONNECT proxy");
  transport.Proxy = "http://127.0.0.1:" + std::to_string(proxy.Port());
  transport.Tls.CABundle = TrustedBundle(server.CertificateFile(), {});
  // The wrong login comes first, so the refusal has to be recognised from the second 407 to the
  // CONNECT as well.
  ScriptedPrompt prompt{{"bob", "wrong"}, {"bob", "pw"}};
  Install(transport, prompt);
  EXPECT_EQ(Post(server.Url(), "<e/>"), "<tls/>");
  transport.SetURL(server.Url());
  std::string document;
  transport.FetchDocument(document);  // a session of its own: the login held is offered at once
  EXPECT_EQ(document, "<tls/>");
  const auto challenges = prompt.Challenges();
  // The count is taken after both the POST and the fetch: the POST used up both logins, so the
  // fetch drew no further prompt.
  ASSERT_EQ(challenges.size(), 2u);
  for (const THandlerContext& challenge : challenges) {
    EXPECT_TRUE(challenge.Proxy);
    EXPECT_EQ(challenge.StatusCode, 407);
    EXPECT_EQ(challenge.Server, "127.0.0.1:" + std::to_string(proxy.Port()));
  }
  EXPECT_TRUE(challenges[1].Refused);
  EXPECT_EQ(challenges[1].UserName, "bob");
}

TEST_F(TransportTest, AChallengeOnlyInSchemesThisLibcurlCannotAnswerEndsTheCallOnce) {
  LoopbackServer server({{HttpAnswer("HTTP/1.1 401 Unauthorized",
                                     {"WWW-Authenticate: Bearer realm=\"api\"",
                                      "WWW-Authenticate: Mutual realm=\"api\""},
                                     "no")}});
  // A login is ready, but asking for it would be pointless when none of the offered schemes can
  // carry it. The list of challenges therefore has to stay empty at the end.
  ScriptedPrompt prompt{{"alice", "secret"}};
  Install(transport, prompt);
  try {
    Post(server.Url("/"), "<e/>");
    FAIL() << "no error";
  } catch (const ESOAPHTTPException& e) {
    // The message names the offered schemes, in the order of their headers.
    EXPECT_EQ(e.Message(), "The server 127.0.0.1:" + std::to_string(server.Port()) +
                               " asks for a login in a scheme this program cannot use (Bearer, "
                               "Mutual)");
    EXPECT_EQ(e.StatusCode(), 401);
  }
  EXPECT_TRUE(prompt.Challenges().empty());
}

TEST(AnswerableSchemes, AreTheOfferedOnesThisLibcurlWasBuiltFor) {
  const unsigned long plain = CURLAUTH_BASIC | CURLAUTH_DIGEST;
  struct Case {
    std::vector<std::string> offered;
    unsigned long supported;
    unsigned long answerable;
  };
  // The result holds the schemes that are both offered and supported. Bearer gives 0 even with all
  // bits supported, so the CURLAUTH_ANY that ChallengeSchemes returns for unknown schemes must not
  // leak through here. A 0 means that no login can help.
  for (const Case& c : {
           Case{{"Negotiate"}, plain, 0},  // a libcurl without GSS-API
           Case{{"Negotiate"}, plain | CURLAUTH_NEGOTIATE, CURLAUTH_NEGOTIATE},
           Case{{"Negotiate", "Basic realm=\"x\""}, plain, CURLAUTH_BASIC},
           Case{{"NTLM"}, plain, 0},
           Case{{"Bearer realm=\"x\""}, ~0ul, 0},
           Case{{"digest realm=\"x\", nonce=\"1\""}, plain, CURLAUTH_DIGEST},
       }) {
    SCOPED_TRACE(ChallengeSchemeNames(c.offered));
    EXPECT_EQ(AnswerableSchemes(c.offered, c.supported), c.answerable);
  }
}

namespace {

std::string BasicChallenge() {
  return HttpAnswer("HTTP/1.1 401 Unauthorized", {"WWW-Authenticate: Basic realm=\"r\""}, "no");
}

}  // namespace

// An empty login is a login: it is sent, and its refusal asks again, each time; it is never
// taken again from the shared store and resent without a prompt.
TEST_F(TransportTest, AnEmptyLoginIsSentOnceForEachTimeItIsGiven) {
  // More replies than the three that should be used, so a needless resend would still be answered
  // and show up in the count of requests.
  LoopbackServer server({{BasicChallenge()}, {BasicChallenge()}, {BasicChallenge()},
                         {BasicChallenge()}, {BasicChallenge()}});
  transport.Logins = std::make_shared<TLoginStore>();
  // Two empty logins answer the first two challenges; the third cancels the call.
  ScriptedPrompt prompt{{"", ""}, {"", ""}};
  Install(transport, prompt);
  EXPECT_THROW(Post(server.Url("/"), "<e/>"), EAbort);
  const auto challenges = prompt.Challenges();
  ASSERT_EQ(challenges.size(), 3u);
  EXPECT_FALSE(challenges[0].Refused);
  EXPECT_TRUE(challenges[1].Refused);
  EXPECT_TRUE(challenges[2].Refused);
  const auto requests = server.Requests();
  // One bare request and one for each login given: had the store handed the empty login back,
  // there would be more requests than prompts.
  ASSERT_EQ(requests.size(), 3u);
  // An empty name and an empty password leave just the colon between them, and the value is its
  // base64.
  for (std::size_t i : {1u, 2u})
    EXPECT_NE(requests[i].bytes.find("\r\nAuthorization: Basic Og==\r\n"), std::string::npos) << i;
}

// A server that asks anew on every answer (Digest with stale=true and a new nonce each time) is
// answered a few times, then the call ends saying so.
TEST_F(TransportTest, ChallengesMetWithoutAPromptAreBounded) {
  SKIP_UNDER_WINE("Wine's security layer has no Digest provider (the 401 goes unanswered)");
  std::vector<ScriptedReply> script;
  // Many more replies than the limit lets through, so it is the transport that ends the exchange
  // and not the script. Each has a new nonce, as a real server with stale=true would send.
  for (int i = 0; i < 20; ++i)
    script.push_back({HttpAnswer("HTTP/1.1 401 Unauthorized",
                                 {"WWW-Authenticate: Digest realm=\"r\", qop=\"auth\", nonce=\"n" +
                                  std::to_string(i) + "\", algorithm=MD5, stale=true"},
                                 "no")});
  LoopbackServer server(script);
  // A single login: stale=true says that the nonce was out of date and not that the login was
  // wrong, so the user must not be asked again. A second prompt would cancel and end in EAbort
  // instead of the error expected here.
  ScriptedPrompt prompt{{"alice", "secret"}};
  Install(transport, prompt);
  const auto error = ErrorOf<ESOAPHTTPException>([&] { Post(server.Url("/"), "<e/>"); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Message(), "The server 127.0.0.1:" + std::to_string(server.Port()) +
                                  " refused the login 6 times in a row (offered: Digest; tried: "
                                  "Digest)");
  EXPECT_EQ(error->StatusCode(), 401);
  EXPECT_EQ(prompt.Challenges().size(), 1u);
  // An upper bound and not an exact count, which leaves room for how libcurl spreads its own
  // retries; it is still far below the 20 scripted replies.
  EXPECT_LE(server.Requests().size(), 8u);
}
