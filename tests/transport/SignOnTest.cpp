// The user's own sign-on: a Kerberos ticket signs on with no prompt, a typed login goes by NTLM
// where the server also offers it, and a server that takes only a ticket ends the call saying
// none was found. Against Apache httpd with mod_auth_gssapi and a private Kerberos realm.

#include <curl/curl.h>

#include <memory>
#include <vector>

#include "Environment.h"
#include "ErrorOf.h"
#include "Errors.h"
#include "SignOnServer.h"
#include "TransportTest.h"
#include "UnderWine.h"
#include "transport/AuthChallenge.h"
#include "transport/LoginStore.h"

namespace {

// A prompt that gives the next login of its script, or cancels, and records what it was told.
struct Prompt {
  std::vector<std::pair<std::string, std::string>> logins;
  std::vector<THandlerContext> told{};

  THandlerAnswer operator()(const THandlerContext& context) {
    if (!context.Challenged) return THandlerAnswer::GoOn;
    told.push_back(context);
    if (told.size() > logins.size()) return THandlerAnswer::Cancelled;
    context.SetCredentials(logins[told.size() - 1].first, logins[told.size() - 1].second);
    return THandlerAnswer::SendAgain;
  }
};

}  // namespace

// On Windows (SSPI) the user's own sign-on is the logged-on user's; under Wine, whose Kerberos
// provider uses the host's Kerberos library, that is alice's ticket in the realm.
bool SignsOnAsWindowsDoes() { return (CurlFeatures() & CURL_VERSION_SSPI) != 0; }

class SignOnTest : public TransportTest {
 protected:
  static void TearDownTestSuite() { servers.reset(); }

  void SetUp() override {
    TransportTest::SetUp();
    if (!servers) servers = std::make_unique<SignOnServer>();
    servers->UseTicket(false);
    transport.Logins = std::make_shared<TLoginStore>();
    transport.ErrorHandler = [this](const THandlerContext& context) { return prompt(context); };
  }

  std::string Fetch(const std::string& url) {
    transport.SetURL(url);
    std::string document;
    transport.FetchDocument(document);
    return document;
  }

  static std::unique_ptr<SignOnServer> servers;
  Prompt prompt;
};

std::unique_ptr<SignOnServer> SignOnTest::servers;

TEST_F(SignOnTest, AKerberosTicketSignsOnWithNoPromptForFetchesAndCalls) {
  servers->UseTicket(true);
  for (const std::string site : {"nego", "krb"}) {
    EXPECT_EQ(Fetch(servers->Url(site)), "<ok user=\"alice@TEST.LOOP\"/>") << site;
    const std::string answer = Post(servers->Url(site, "Authenticate.asmx"), "<e/>");
    EXPECT_NE(answer.find("UserAuthResult"), std::string::npos) << answer;
    EXPECT_NE(Post(servers->Url(site, "Authenticate.asmx"), "<e/>"), "");
  }
  EXPECT_TRUE(prompt.told.empty());
}

TEST_F(SignOnTest, WithoutATicketATypedLoginGoesByNtlmWhereItIsOffered) {
  SKIP_UNDER_WINE("Wine's NTLM provider hands NTLM to Samba's ntlm_auth, which this machine lacks");
  prompt.logins = {{"TESTDOM\\bob", "wrong"}, {"TESTDOM\\bob", "bobpw"}};
  EXPECT_EQ(Fetch(servers->Url("nego")), "<ok user=\"TESTDOM\\bob\"/>");
  ASSERT_EQ(prompt.told.size(), 2u);
  EXPECT_FALSE(prompt.told[0].Refused) << "no login was sent before the first prompt";
  EXPECT_TRUE(prompt.told[1].Refused);
  EXPECT_EQ(prompt.told[1].UserName, "TESTDOM\\bob");
  // The login given serves the calls: no further prompt.
  EXPECT_NE(Post(servers->Url("nego", "Authenticate.asmx"), "<e/>").find("UserAuthResult"),
            std::string::npos);
  EXPECT_EQ(prompt.told.size(), 2u);

  THTTPReqResp ntlmOnly;
  Prompt own{{{"bob", "bobpw"}}};
  ntlmOnly.ErrorHandler = [&own](const THandlerContext& context) { return own(context); };
  ntlmOnly.SetURL(servers->Url("ntlm"));
  std::string document;
  ntlmOnly.FetchDocument(document);
  EXPECT_EQ(document, "<ok user=\"bob\"/>");
  EXPECT_EQ(own.told.size(), 1u);
}

// With GSS-API a server that takes only a ticket ends the call, with no prompt, when there is
// none or when it refuses the one there is: a typed password cannot be offered by Negotiate
// there. On Windows the prompt comes, and the typed login signs on by Negotiate.
TEST_F(SignOnTest, AServerThatTakesOnlyATicketEndsTheCallSayingWhy) {
  const std::string url = servers->Url("krb", "Authenticate.asmx");
  if (SignsOnAsWindowsDoes()) {
    SKIP_UNDER_WINE(
        "Wine's Kerberos provider signs on with a ticket in the cache only, not with "
        "a typed password");
    prompt.logins = {{"alice@TEST.LOOP", "alicepw"}};
    EXPECT_NE(Post(url, "<e/>").find("UserAuthResult"), std::string::npos);
    ASSERT_EQ(prompt.told.size(), 1u);
    EXPECT_FALSE(prompt.told[0].Refused);
    return;
  }
  const auto error = ErrorOf<ESOAPHTTPException>([&] { Post(url, "<e/>"); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Message(), "The server localhost:" + url.substr(17, url.find('/', 17) - 17) +
                                  " asks for a Kerberos sign-on and no Kerberos ticket was found; "
                                  "kinit gets one (offered: Negotiate; tried: Negotiate)");
  EXPECT_EQ(error->StatusCode(), 401);
  EXPECT_TRUE(prompt.told.empty());
  servers->UseTicket(true);  // a ticket got in the meantime serves the next call
  EXPECT_NE(Post(url, "<e/>").find("UserAuthResult"), std::string::npos);

  const std::string denied = servers->Url("deny", "Authenticate.asmx");
  const auto refused = ErrorOf<ESOAPHTTPException>([&] { Post(denied, "<e/>"); });
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->Message(), "The server localhost:" + url.substr(17, url.find('/', 17) - 17) +
                                    " refused the Kerberos ticket of this user (offered: "
                                    "Negotiate; tried: Negotiate)");
  EXPECT_TRUE(prompt.told.empty());
}

// What a build hands libcurl for the user's own sign-on: GSS-API signs on by Negotiate alone and
// puts a typed login in the other schemes; SSPI (the Windows build) signs on by Negotiate and
// NTLM with an empty user name and password, and takes a typed DOMAIN\user in both.
TEST(SignOnSchemes, AreNegotiateFromATicketOrNegotiateAndNtlmAsTheWindowsUser) {
  const unsigned int gss = CURL_VERSION_SPNEGO | CURL_VERSION_GSSAPI | CURL_VERSION_NTLM;
  const unsigned int sspi = CURL_VERSION_SPNEGO | CURL_VERSION_SSPI | CURL_VERSION_NTLM;
  const unsigned long plain = CURLAUTH_BASIC | CURLAUTH_DIGEST;
  EXPECT_EQ(SignOnSchemes(gss), CURLAUTH_NEGOTIATE);
  EXPECT_EQ(LoginSchemes(gss), plain | CURLAUTH_NTLM);
  EXPECT_EQ(SignOnSchemes(sspi), CURLAUTH_NEGOTIATE | CURLAUTH_NTLM);
  EXPECT_EQ(LoginSchemes(sspi), plain | CURLAUTH_NTLM | CURLAUTH_NEGOTIATE);
  EXPECT_EQ(SignOnSchemes(CURL_VERSION_NTLM), 0u) << "no sign-on without SPNEGO";
#ifdef _WIN32
  EXPECT_NE(CurlFeatures() & CURL_VERSION_SSPI, 0u) << "the Windows build's libcurl uses SSPI";
#endif
}

// A challenge in a sign-on scheme is met with the sign-on before any prompt; when it fails the
// prompt does not say that a login was refused. On loopback with no realm behind it.
TEST_F(TransportTest, TheSignOnIsTriedBeforeThePromptAndIsNoRefusedLogin) {
  SetEnvironment("KRB5CCNAME", "FILE:/nonexistent/no-ticket");
  const std::string challenge = HttpAnswer(
      "HTTP/1.1 401 Unauthorized", {"WWW-Authenticate: Negotiate", "WWW-Authenticate: NTLM"}, "");
  LoopbackServer server({{challenge}, {challenge}, {challenge}, {challenge}});
  std::vector<THandlerContext> told;
  std::size_t requestsAtPrompt = 0;
  transport.ErrorHandler = [&](const THandlerContext& context) {
    if (!context.Challenged) return THandlerAnswer::GoOn;
    told.push_back(context);
    requestsAtPrompt = server.Requests().size();
    return THandlerAnswer::Cancelled;
  };
  EXPECT_THROW(Post(server.Url("/"), "<e/>"), EAbort);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_FALSE(told[0].Refused);
  EXPECT_GE(requestsAtPrompt, 2u) << "the sign-on went first";
}

// A proxy that asks for Negotiate is met with the user's sign-on first too.
TEST_F(TransportTest, AProxyThatOffersNegotiateGetsTheSignOnBeforeThePrompt) {
  SetEnvironment("KRB5CCNAME", "FILE:/nonexistent/no-ticket");
  const std::string challenge = HttpAnswer("HTTP/1.1 407 Proxy Authentication Required",
                                           {"Proxy-Authenticate: Negotiate"}, "");
  LoopbackServer proxy({{challenge}, {challenge}, {challenge}});
  transport.Proxy = proxy.Url("");
  std::vector<THandlerContext> told;
  std::size_t requestsAtPrompt = 0;
  transport.ErrorHandler = [&](const THandlerContext& context) {
    if (!context.Challenged) return THandlerAnswer::GoOn;
    told.push_back(context);
    requestsAtPrompt = proxy.Requests().size();
    return THandlerAnswer::Cancelled;
  };
  if (SignsOnAsWindowsDoes()) {
    EXPECT_THROW(Post("http://service.invalid/Authenticate.asmx", "<e/>"), EAbort);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].Proxy);
    EXPECT_FALSE(told[0].Refused);
  } else {
    // Negotiate alone takes no typed login here: no prompt, and the message says why.
    const auto error = ErrorOf<ESOAPHTTPException>(
        [&] { Post("http://service.invalid/Authenticate.asmx", "<e/>"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message(), "The proxy 127.0.0.1:" + std::to_string(proxy.Port()) +
                                    " asks for a Kerberos sign-on and no Kerberos ticket was "
                                    "found; kinit gets one (offered: Negotiate; tried: Negotiate)");
    EXPECT_EQ(error->StatusCode(), 407);
    EXPECT_TRUE(told.empty());
  }
  EXPECT_GE(SignsOnAsWindowsDoes() ? requestsAtPrompt : proxy.Requests().size(), 2u)
      << "the sign-on went first";
}

// Like a login, the sign-on goes only to the host the call was made to: a host that a redirect
// points to and that asks for Negotiate gets the prompt at once.
TEST_F(TransportTest, TheSignOnIsNotOfferedToTheHostARedirectPointsTo) {
  SetEnvironment("KRB5CCNAME", "FILE:/nonexistent/no-ticket");
  const std::string challenge = HttpAnswer(
      "HTTP/1.1 401 Unauthorized", {"WWW-Authenticate: Negotiate", "WWW-Authenticate: NTLM"}, "");
  LoopbackServer elsewhere({{challenge}, {challenge}});
  LoopbackServer first({{HttpAnswer(
      "HTTP/1.1 302 Found",
      {"Location: http://localhost:" + std::to_string(elsewhere.Port()) + "/doc"}, "")}});
  std::size_t requestsAtPrompt = 0;
  transport.ErrorHandler = [&](const THandlerContext& context) {
    if (context.Challenged) requestsAtPrompt = elsewhere.Requests().size();
    return context.Challenged ? THandlerAnswer::Cancelled : THandlerAnswer::GoOn;
  };
  transport.SetURL(first.Url("/doc"));
  std::string document;
  EXPECT_THROW(transport.FetchDocument(document), EAbort);
  EXPECT_EQ(requestsAtPrompt, 1u);
  ASSERT_FALSE(elsewhere.Requests().empty());
  EXPECT_EQ(elsewhere.Requests()[0].bytes.find("Authorization:"), std::string::npos);
}
