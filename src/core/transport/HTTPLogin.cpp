// The transport's login: which credentials go to whom, and what the handler hears of a
// challenge.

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

}  // namespace

// Credentials go only to a server or proxy that has asked for them, in the schemes it named:
// libcurl sends a single named Basic ahead on each later request, and for any other choice
// first learns from a new challenge what to answer, in the strongest scheme offered. A server
// other than the login's own gets none, and its challenge goes to the handler.
void HTTPLogin::Apply(CURL* handle, const HTTPAddress& address) {
  if (Holds(false) && origin_.empty()) origin_ = OriginOf(address);
  const bool server = Offers(false, address);
  curl_easy_setopt(handle, CURLOPT_HTTPAUTH, server ? serverSchemes_ : CURLAUTH_BASIC);
  curl_easy_setopt(handle, CURLOPT_USERNAME, server ? settings_.UserName.c_str() : nullptr);
  curl_easy_setopt(handle, CURLOPT_PASSWORD, server ? settings_.Password.c_str() : nullptr);
  if (Holds(true)) {
    curl_easy_setopt(handle, CURLOPT_PROXYAUTH, proxySchemes_);
    curl_easy_setopt(handle, CURLOPT_PROXYUSERNAME, settings_.ProxyUserName.c_str());
    curl_easy_setopt(handle, CURLOPT_PROXYPASSWORD, settings_.ProxyPassword.c_str());
  }
}

bool HTTPLogin::Holds(bool proxy) const {
  return proxy ? !settings_.ProxyUserName.empty() || !settings_.ProxyPassword.empty()
               : !settings_.UserName.empty() || !settings_.Password.empty();
}

bool HTTPLogin::Offers(bool proxy, const HTTPAddress& address) const {
  return Holds(proxy) && (proxy || origin_ == OriginOf(address));
}

void HTTPLogin::NoteChallenge(bool proxy, unsigned long schemes, const HTTPAddress& address) {
  if (proxy)
    proxySchemes_ = schemes;
  else if (Offers(false, address))
    serverSchemes_ = schemes;
}

void HTTPLogin::Keep(bool proxy, const std::string& origin, unsigned long schemes,
                     const std::string& userName, const std::string& password) {
  (proxy ? settings_.ProxyUserName : settings_.UserName) = userName;
  (proxy ? settings_.ProxyPassword : settings_.Password) = password;
  if (proxy) return;
  origin_ = origin;
  serverSchemes_ = schemes;
}

void THTTPReqResp::State::ApplyCredentials() { login.Apply(session.get(), address); }

// True when libcurl, holding credentials for the challenger, may answer it in a further round.
bool THTTPReqResp::State::AnswersChallenge(long status) const {
  return IsChallengeStatus(status) && login.Offers(status == 407, address);
}

// A 401 or 407 answer that names at least one authentication scheme, or the proxy's 407 to the
// CONNECT for an https address, whose challenge libcurl does not show.
bool THTTPReqResp::State::Challenged(long status) const {
  if (status == 407 && transfer.tunnelRefused) return true;
  return IsChallengeStatus(status) && !Challenges(status == 407).empty();
}

// True when the transfer failed because the proxy asked for a login before it would open the
// tunnel to an https address.
bool THTTPReqResp::State::ProxyRefusedTunnel() {
  long status = 0;
  curl_easy_getinfo(session.get(), CURLINFO_HTTP_CONNECTCODE, &status);
  transfer.tunnelRefused = status == 407;
  return transfer.tunnelRefused;
}

// "host:port" of the server, or of the proxy the transfer went through: the address libcurl
// reached or, where it shows none (libcurl 8 after a proxy refused the tunnel), the proxy's as
// configured.
std::string THTTPReqResp::State::ChallengerAddress(bool proxy) const {
  if (!proxy) return HostAndPort(address.Host, address.Port);
  char* ip = nullptr;
  long port = 0;
  curl_easy_getinfo(session.get(), CURLINFO_PRIMARY_IP, &ip);
  curl_easy_getinfo(session.get(), CURLINFO_PRIMARY_PORT, &port);
  if (ip == nullptr || *ip == '\0' || port <= 0) return ConfiguredProxy(proxySet, address.Scheme);
  return HostAndPort(ip, port);
}

// What a shared login is kept under: the server's origin and its realm, or the proxy alone. A
// proxy has one login whatever realm it names: its challenge to a CONNECT is never seen.
std::pair<std::string, std::string> THTTPReqResp::State::LoginKey(bool proxy) const {
  if (proxy) return {ChallengerAddress(true), {}};
  return {OriginOf(address), ChallengeRealm(Challenges(false))};
}

// Answers the challenge with the login another transport of the proxy was given for the same
// challenger and realm; false when there is none, or it is the one just refused.
bool THTTPReqResp::State::TakeSharedLogin(long status) {
  const bool proxy = status == 407;
  const auto [challenger, realm] = LoginKey(proxy);
  const TLogin* shared = owner.Logins ? owner.Logins->Find(challenger, realm) : nullptr;
  if (!shared) return false;
  const bool offered = login.Offers(proxy, address) &&
                       (proxy ? owner.ProxyUserName : owner.UserName) == shared->UserName &&
                       (proxy ? owner.ProxyPassword : owner.Password) == shared->Password;
  if (offered) return false;
  login.Keep(proxy, OriginOf(address), ChallengeSchemes(Challenges(proxy)), shared->UserName,
             shared->Password);
  ApplyCredentials();
  return true;
}

// A challenge only in schemes this libcurl cannot answer would have the user asked again and
// again: it ends the call once, saying so.
void THTTPReqResp::State::RefuseUnusableChallenge(long status) const {
  const bool proxy = status == 407;
  const auto& challenges = Challenges(proxy);
  if (challenges.empty() || AnswerableSchemes(challenges, SupportedSchemes()) != 0) return;
  throw ESOAPHTTPException(std::string(proxy ? "The proxy " : "The server ") +
                               ChallengerAddress(proxy) +
                               " asks for a login in a scheme this program cannot use (" +
                               ChallengeSchemeNames(challenges) + ")",
                           static_cast<int>(status));
}

const std::vector<std::string>& THTTPReqResp::State::Challenges(bool proxy) const {
  return proxy ? transfer.headers.ProxyChallenges() : transfer.headers.ServerChallenges();
}

void THTTPReqResp::State::NoteChallenge(long status) {
  const bool proxy = status == 407;
  login.NoteChallenge(proxy, ChallengeSchemes(Challenges(proxy)), address);
}

THandlerContext THTTPReqResp::State::ContextFor(int errorCode, long statusCode) const {
  THandlerContext context;
  context.ErrorCode = errorCode;
  context.StatusCode = statusCode;
  context.Proxy = statusCode == 407;
  context.Challenged = Challenged(statusCode);
  if (!context.Challenged) return context;
  context.Realm = ChallengeRealm(Challenges(context.Proxy));
  context.Refused = login.Offers(context.Proxy, address);
  if (context.Refused) context.UserName = context.Proxy ? owner.ProxyUserName : owner.UserName;
  context.Server = ChallengerAddress(context.Proxy);
  context.Encrypted = context.Proxy ? StartsWithIgnoringAsciiCase(owner.Proxy, "https://")
                                    : address.Scheme == "https";
  return context;
}

// Credentials given at the prompt for the current challenge: kept by the login and, on an open
// session, offered from the next send on.
std::function<void(const std::string&, const std::string&)> THTTPReqResp::State::CredentialsFor(
    bool proxy) {
  return [this, proxy, origin = OriginOf(address), schemes = ChallengeSchemes(Challenges(proxy)),
          key = LoginKey(proxy)](const std::string& userName, const std::string& password) {
    login.Keep(proxy, origin, schemes, userName, password);
    if (owner.Logins) owner.Logins->Keep(key.first, key.second, {userName, password});
    if (session) ApplyCredentials();
  };
}
