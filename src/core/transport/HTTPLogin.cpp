// The transport's login: which credentials go to whom, the user's own sign-on, and what the
// handler hears of a challenge.

#include "transport/HTTPLogin.h"

#include <cstdlib>
#include <span>

#include "Errors.h"
#include "text/AsciiText.h"
#include "transport/AuthChallenge.h"
#include "transport/CurlHandles.h"
#include "transport/HTTPSession.h"

namespace {

bool IsChallengeStatus(long status) { return status == 401 || status == 407; }

// "host:port", with an IPv6 address in brackets.
std::string HostAndPort(const std::string& host, long port) {
  const bool bare6 = host.find(':') != std::string::npos && !host.starts_with('[');
  return (bare6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

// Challenged answers a call may meet with no prompt in between (libcurl's own rounds, a shared
// login, the sign-on): a server that refuses every login, or asks anew each time (Digest with
// stale=true), would otherwise be sent the request without end.
constexpr int MaxUnattendedRounds = 6;

// The proxy's "host:port" as configured: `given`, else the environment's proxy for `scheme` as
// libcurl reads it. libcurl's default proxy port where none is written; "" when there is none.
std::string ConfiguredProxy(std::string given, const std::string& scheme) {
  const char* const https[] = {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"};
  const char* const http[] = {"http_proxy", "all_proxy", "ALL_PROXY"};
  if (given.empty()) {
    for (const char* name : scheme == "https" ? std::span<const char* const>(https)
                                              : std::span<const char* const>(http)) {
      const char* value = std::getenv(name);
      if (value != nullptr && *value != '\0') {
        given = value;
        break;
      }
    }
  }
  CurlUrl url(curl_url());
  if (given.empty() || !url ||
      curl_url_set(url.get(), CURLUPART_URL, given.c_str(), CURLU_GUESS_SCHEME) != CURLUE_OK)
    return {};
  const auto part = [&url](CURLUPart which) {
    char* text = nullptr;
    if (curl_url_get(url.get(), which, &text, 0) != CURLUE_OK) return std::string();
    std::string value(text);
    curl_free(text);
    return value;
  };
  const std::string host = part(CURLUPART_HOST);
  const std::string port = part(CURLUPART_PORT);
  if (host.empty()) return {};
  if (!port.empty()) return HostAndPort(host, std::atol(port.c_str()));
  return HostAndPort(host, part(CURLUPART_SCHEME) == "https" ? 443 : 1080);
}

// "The server HOST:PORT <text>", with the status of its challenge; "The proxy ..." for a proxy.
ESOAPHTTPException ChallengerError(Challenger who, const std::string& address,
                                   const std::string& text) {
  const bool proxy = who == Challenger::Proxy;
  return ESOAPHTTPException(
      std::string(proxy ? "The proxy " : "The server ") + address + " " + text, proxy ? 407 : 401);
}

// A user name or password option's text: none where no login is offered, empty for the sign-on
// (the user's own credentials), else the login's own.
const char* CredentialText(bool offered, bool signOn, const std::string& text) {
  if (!offered) return nullptr;
  return signOn ? "" : text.c_str();
}

}  // namespace

// Credentials go only to a server or proxy that has asked for them, in the schemes it named:
// libcurl sends a single named Basic ahead on each later request, and for any other choice
// first learns from a new challenge what to answer, in the strongest scheme offered. A server or
// proxy other than the login's own gets none, and its challenge goes to the handler (with proxies
// of the environment, the https one is not the http one). The sign-on is an empty user name and
// password in the schemes that take the user's own credentials.
void HTTPLogin::Apply(CURL* handle, const HTTPAddress& address, const std::string& proxy) {
  if (Holds(Challenger::Server) && origin_.empty()) origin_ = OriginOf(address);
  proxyNow_ = proxy;
  if (Holds(Challenger::Proxy) && proxyAt_.empty()) proxyAt_ = proxy;
  const bool server = Offers(Challenger::Server, address);
  curl_easy_setopt(handle, CURLOPT_HTTPAUTH, server ? server_.schemes : CURLAUTH_BASIC);
  curl_easy_setopt(handle, CURLOPT_USERNAME,
                   CredentialText(server, server_.signOn, settings_.UserName));
  curl_easy_setopt(handle, CURLOPT_PASSWORD,
                   CredentialText(server, server_.signOn, settings_.Password));
  const bool toProxy = Offers(Challenger::Proxy, address);
  curl_easy_setopt(handle, CURLOPT_PROXYAUTH, toProxy ? proxy_.schemes : CURLAUTH_BASIC);
  curl_easy_setopt(handle, CURLOPT_PROXYUSERNAME,
                   CredentialText(toProxy, proxy_.signOn, settings_.ProxyUserName));
  curl_easy_setopt(handle, CURLOPT_PROXYPASSWORD,
                   CredentialText(toProxy, proxy_.signOn, settings_.ProxyPassword));
}

bool HTTPLogin::Holds(Challenger who) const {
  const Side& side = Of(who);
  if (side.given || side.signOn) return true;
  return who == Challenger::Proxy
             ? !settings_.ProxyUserName.empty() || !settings_.ProxyPassword.empty()
             : !settings_.UserName.empty() || !settings_.Password.empty();
}

bool HTTPLogin::Offers(Challenger who, const HTTPAddress& address) const {
  if (!Holds(who)) return false;
  if (who == Challenger::Proxy) return proxyAt_.empty() || proxyAt_ == proxyNow_;
  return origin_ == OriginOf(address);
}

void HTTPLogin::NoteChallenge(Challenger who, unsigned long schemes, const HTTPAddress& address) {
  if (Of(who).signOn) return;
  if (who == Challenger::Proxy)
    proxy_.schemes = schemes;
  else if (Offers(Challenger::Server, address))
    server_.schemes = schemes;
}

void HTTPLogin::StartCall() {
  server_.signOnTried.clear();
  proxy_.signOnTried.clear();
}

bool HTTPLogin::StartSignOn(Challenger who, const std::string& where, unsigned long schemes) {
  Side& side = Of(who);
  if (!side.signOnTried.insert(where).second) return false;
  side.signOn = true;
  side.schemes = schemes;
  if (who == Challenger::Server)
    origin_ = where;
  else
    proxyAt_ = proxyNow_;
  return true;
}

void HTTPLogin::EndSignOn(Challenger who) {
  Side& side = Of(who);
  side.signOn = false;
  side.schemes = CURLAUTH_ANY;
  if (!Holds(who)) (who == Challenger::Proxy ? proxyAt_ : origin_).clear();
}

void HTTPLogin::Keep(Challenger who, const std::string& origin, unsigned long schemes,
                     const std::string& userName, const std::string& password) {
  const bool proxy = who == Challenger::Proxy;
  (proxy ? settings_.ProxyUserName : settings_.UserName) = userName;
  (proxy ? settings_.ProxyPassword : settings_.Password) = password;
  Side& side = Of(who);
  side.given = true;
  side.signOn = false;
  if (proxy) {
    proxyAt_ = proxyNow_;
    return;
  }
  origin_ = origin;
  side.schemes = schemes;
}

// While a login is held, the request headers libcurl sends are watched for the one that carries
// it: only a login that was sent can have been refused.
void THTTPReqResp::State::ApplyCredentials() {
  login.Apply(session.get(), address, ConfiguredProxy(proxySet, address.Scheme));
  const bool watch = login.Holds(Challenger::Server) || login.Holds(Challenger::Proxy);
  curl_easy_setopt(session.get(), CURLOPT_VERBOSE, watch ? 1L : 0L);
}

int THTTPReqResp::State::OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* self) {
  if (type == CURLINFO_HEADER_OUT) static_cast<State*>(self)->NoteSentHeaders({data, size});
  return 0;
}

void THTTPReqResp::State::NoteSentHeaders(std::string_view block) {
  while (!block.empty()) {
    const std::size_t end = block.find('\n');
    const std::string_view line = block.substr(0, end);
    if (StartsWithIgnoringAsciiCase(line, "authorization:")) transfer.serverLoginSent = true;
    if (StartsWithIgnoringAsciiCase(line, "proxy-authorization:")) transfer.proxyLoginSent = true;
    if (end == std::string_view::npos) break;
    block.remove_prefix(end + 1);
  }
}

bool THTTPReqResp::State::LoginSent(Challenger who) const {
  return who == Challenger::Proxy ? transfer.proxyLoginSent : transfer.serverLoginSent;
}

// True when libcurl, holding credentials for the challenger, may answer it in a further round.
bool THTTPReqResp::State::AnswersChallenge(long status) const {
  return IsChallengeStatus(status) && login.Offers(ChallengerOf(status), address);
}

// A 401 or 407 answer that names at least one authentication scheme, or the proxy's 407 to the
// CONNECT for an https address, whose challenge libcurl does not show.
bool THTTPReqResp::State::Challenged(long status) const {
  if (status == 407 && transfer.tunnelRefused) return true;
  return IsChallengeStatus(status) && !Challenges(ChallengerOf(status)).empty();
}

// True when the transfer failed because the proxy asked for a login before it would open the
// tunnel to an https address.
bool THTTPReqResp::State::ProxyRefusedTunnel() const {
  long status = 0;
  curl_easy_getinfo(session.get(), CURLINFO_HTTP_CONNECTCODE, &status);
  return status == 407;
}

// "host:port" of the server, or of the proxy the transfer went through: the address libcurl
// reached or, where it shows none (libcurl 8 after a proxy refused the tunnel), the proxy's as
// configured.
std::string THTTPReqResp::State::ChallengerAddress(Challenger who) const {
  if (who == Challenger::Server) return HostAndPort(address.Host, address.Port);
  char* ip = nullptr;
  long port = 0;
  curl_easy_getinfo(session.get(), CURLINFO_PRIMARY_IP, &ip);
  curl_easy_getinfo(session.get(), CURLINFO_PRIMARY_PORT, &port);
  if (ip == nullptr || *ip == '\0' || port <= 0) return ConfiguredProxy(proxySet, address.Scheme);
  return HostAndPort(ip, port);
}

// What a shared login is kept under: the server's origin and its realm, or the proxy alone. A
// proxy has one login whatever realm it names: its challenge to a CONNECT is never seen.
std::pair<std::string, std::string> THTTPReqResp::State::LoginKey(Challenger who) const {
  if (who == Challenger::Proxy) return {ChallengerAddress(who), {}};
  return {OriginOf(address), ChallengeRealm(Challenges(who))};
}

// Answers the challenge with the login another transport of the proxy was given for the same
// challenger and realm; false when there is none, or it is the one just refused.
bool THTTPReqResp::State::TakeSharedLogin(Challenger who) {
  const bool proxy = who == Challenger::Proxy;
  const auto [challenger, realm] = LoginKey(who);
  const TLogin* shared = owner.Logins ? owner.Logins->Find(challenger, realm) : nullptr;
  if (!shared) return false;
  const bool offered = login.Offers(who, address) && !login.SignsOn(who) &&
                       (proxy ? owner.ProxyUserName : owner.UserName) == shared->UserName &&
                       (proxy ? owner.ProxyPassword : owner.Password) == shared->Password;
  if (offered) return false;
  login.Keep(who, OriginOf(address), LoginSchemesOf(who), shared->UserName, shared->Password);
  ApplyCredentials();
  return true;
}

// The schemes of the challenge a typed login can be offered in; every scheme offered when this
// libcurl can use none of them, so that the server's refusal is what the user hears.
unsigned long THTTPReqResp::State::LoginSchemesOf(Challenger who) const {
  const unsigned long offered = ChallengeSchemes(Challenges(who));
  const unsigned long usable = offered & LoginSchemes(CurlFeatures());
  return usable != 0 ? usable : offered;
}

// The user's own sign-on, where the challenger offers a scheme for it and no login is given:
// tried once a call, with no prompt. When it was the login just offered, it failed: a challenger
// that takes no typed login either ends the call, saying why.
bool THTTPReqResp::State::TrySignOn(Challenger who) {
  const unsigned long offered = AnswerableSchemes(Challenges(who), SupportedSchemes());
  if (login.SignsOn(who) && login.Offers(who, address)) {
    const unsigned long tried = login.Schemes(who);
    login.EndSignOn(who);
    ApplyCredentials();
    if ((offered & LoginSchemes(CurlFeatures())) != 0) return false;
    RaiseLoginEnded(who,
                    LoginSent(who) ? "refused the Kerberos ticket of this user"
                                   : "asks for a Kerberos sign-on and no Kerberos ticket was "
                                     "found; kinit gets one",
                    tried);
  }
  // A login given (for this challenger or another server) is never moved to make room for it; a
  // sign-on held for another server is: each server gets its own.
  if (transfer.tunnelRefused || (login.Holds(who) && !login.SignsOn(who))) return false;
  // Like a login, the sign-on goes only to the host the call was made to, not to one a redirect
  // points to.
  if (who == Challenger::Server && !EqualsIgnoringAsciiCase(address.Host, callHost)) return false;
  const unsigned long own = offered & SignOnSchemes(CurlFeatures());
  if (own == 0) return false;
  const std::string where = who == Challenger::Proxy ? ChallengerAddress(who) : OriginOf(address);
  if (!login.StartSignOn(who, where, own)) return false;
  ApplyCredentials();
  return true;
}

// Counts a challenged answer met with no prompt since the last; past the bound the call ends.
void THTTPReqResp::State::CountUnattendedRound(long status) {
  if (++unattendedRounds <= MaxUnattendedRounds) return;
  const Challenger who = ChallengerOf(status);
  RaiseLoginEnded(who,
                  "refused the login " + std::to_string(MaxUnattendedRounds) + " times in a row",
                  login.Offers(who, address) ? login.Schemes(who) : 0);
}

// "The server HOST:PORT <what> (offered: <schemes>; tried: <schemes>)".
void THTTPReqResp::State::RaiseLoginEnded(Challenger who, const std::string& what,
                                          unsigned long tried) const {
  const auto& challenges = Challenges(who);
  throw ChallengerError(
      who, ChallengerAddress(who),
      what +
          " (offered: " + (challenges.empty() ? "none shown" : ChallengeSchemeNames(challenges)) +
          "; tried: " + (tried == 0 || tried == CURLAUTH_ANY ? "none" : SchemeNames(tried)) + ")");
}

// A challenge only in schemes this libcurl cannot answer would have the user asked again and
// again: it ends the call once, saying so.
void THTTPReqResp::State::RefuseUnusableChallenge(Challenger who) const {
  const auto& challenges = Challenges(who);
  if (challenges.empty() || AnswerableSchemes(challenges, SupportedSchemes()) != 0) return;
  throw ChallengerError(who, ChallengerAddress(who),
                        "asks for a login in a scheme this program cannot use (" +
                            ChallengeSchemeNames(challenges) + ")");
}

const std::vector<std::string>& THTTPReqResp::State::Challenges(Challenger who) const {
  return who == Challenger::Proxy ? transfer.headers.ProxyChallenges()
                                  : transfer.headers.ServerChallenges();
}

void THTTPReqResp::State::NoteChallenge(Challenger who) {
  login.NoteChallenge(who, LoginSchemesOf(who), address);
}

THandlerContext THTTPReqResp::State::ContextFor(int errorCode, long statusCode) const {
  THandlerContext context;
  context.ErrorCode = errorCode;
  context.StatusCode = statusCode;
  context.Proxy = statusCode == 407;
  context.Challenged = Challenged(statusCode);
  if (!context.Challenged) return context;
  const Challenger who = ChallengerOf(statusCode);
  context.Realm = ChallengeRealm(Challenges(who));
  context.Refused = login.Offers(who, address) && !login.SignsOn(who) && LoginSent(who);
  if (context.Refused) context.UserName = context.Proxy ? owner.ProxyUserName : owner.UserName;
  context.Server = ChallengerAddress(who);
  context.Encrypted = context.Proxy ? StartsWithIgnoringAsciiCase(owner.Proxy, "https://")
                                    : address.Scheme == "https";
  return context;
}

// Credentials given at the prompt for the current challenge: kept by the login and, on an open
// session, offered from the next send on.
std::function<void(const std::string&, const std::string&)> THTTPReqResp::State::CredentialsFor(
    Challenger who) {
  return [this, who, origin = OriginOf(address), schemes = LoginSchemesOf(who),
          key = LoginKey(who)](const std::string& userName, const std::string& password) {
    login.Keep(who, origin, schemes, userName, password);
    if (owner.Logins) owner.Logins->Keep(key.first, key.second, {userName, password});
    if (session) ApplyCredentials();
  };
}
