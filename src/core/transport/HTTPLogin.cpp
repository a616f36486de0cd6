// The transport's login: which credentials go to whom, and what the handler hears of a
// challenge.

#include "text/AsciiText.h"
#include "transport/AuthChallenge.h"
#include "transport/HTTPSession.h"

namespace {

bool IsChallengeStatus(long status) { return status == 401 || status == 407; }

// "host:port", with an IPv6 address in brackets.
std::string HostAndPort(const std::string& host, long port) {
  const bool bare6 = host.find(':') != std::string::npos && !host.starts_with('[');
  return (bare6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace

// Credentials go only to a server or proxy that has asked for them, in the schemes it named:
// libcurl sends a single named Basic ahead on each later request, and for any other choice
// first learns from a new challenge what to answer, in the strongest scheme offered. A server
// other than the login's own gets none, and its challenge goes to the handler.
void THTTPReqResp::State::ApplyCredentials() {
  CURL* handle = session.get();
  if (HoldsCredentials(false) && loginOrigin.empty()) loginOrigin = OriginOf(address);
  const bool server = OffersCredentials(false);
  curl_easy_setopt(handle, CURLOPT_HTTPAUTH, server ? serverSchemes : CURLAUTH_BASIC);
  curl_easy_setopt(handle, CURLOPT_USERNAME, server ? owner.UserName.c_str() : nullptr);
  curl_easy_setopt(handle, CURLOPT_PASSWORD, server ? owner.Password.c_str() : nullptr);
  if (HoldsCredentials(true)) {
    curl_easy_setopt(handle, CURLOPT_PROXYAUTH, proxySchemes);
    curl_easy_setopt(handle, CURLOPT_PROXYUSERNAME, owner.ProxyUserName.c_str());
    curl_easy_setopt(handle, CURLOPT_PROXYPASSWORD, owner.ProxyPassword.c_str());
  }
}

bool THTTPReqResp::State::HoldsCredentials(bool proxy) const {
  return proxy ? !owner.ProxyUserName.empty() || !owner.ProxyPassword.empty()
               : !owner.UserName.empty() || !owner.Password.empty();
}

// True when the credentials held go to the current address (the server's) or to the proxy.
bool THTTPReqResp::State::OffersCredentials(bool proxy) const {
  return HoldsCredentials(proxy) && (proxy || loginOrigin == OriginOf(address));
}

// True when libcurl, holding credentials for the challenger, may answer it in a further round.
bool THTTPReqResp::State::AnswersChallenge(long status) const {
  return IsChallengeStatus(status) && OffersCredentials(status == 407);
}

THandlerContext THTTPReqResp::State::ContextFor(int errorCode, long statusCode) {
  THandlerContext context;
  context.ErrorCode = errorCode;
  context.StatusCode = statusCode;
  context.Proxy = statusCode == 407;
  const auto& challenges = context.Proxy ? headers.ProxyChallenges() : headers.ServerChallenges();
  context.Challenged = IsChallengeStatus(statusCode) && !challenges.empty();
  if (!context.Challenged) return context;
  context.Realm = ChallengeRealm(challenges);
  context.Refused = OffersCredentials(context.Proxy);
  if (context.Proxy) {
    char* ip = nullptr;
    long port = 0;
    curl_easy_getinfo(session.get(), CURLINFO_PRIMARY_IP, &ip);
    curl_easy_getinfo(session.get(), CURLINFO_PRIMARY_PORT, &port);
    context.Server = HostAndPort(ip ? ip : "", port);
    context.Encrypted = StartsWithIgnoringAsciiCase(owner.Proxy, "https://");
  } else {
    context.Server = HostAndPort(address.Host, address.Port);
    context.Encrypted = address.Scheme == "https";
  }
  const unsigned long schemes = ChallengeSchemes(challenges);
  if (context.Proxy)
    proxySchemes = schemes;
  else if (context.Refused)
    serverSchemes = schemes;
  context.SetCredentials = [this, proxy = context.Proxy, origin = OriginOf(address), schemes](
                               const std::string& userName, const std::string& password) {
    (proxy ? owner.ProxyUserName : owner.UserName) = userName;
    (proxy ? owner.ProxyPassword : owner.Password) = password;
    if (!proxy) {
      loginOrigin = origin;
      serverSchemes = schemes;
    }
    if (session) ApplyCredentials();
  };
  return context;
}
