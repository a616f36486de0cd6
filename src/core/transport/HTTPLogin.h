#pragma once
// The login of one transport: which server the credentials it holds belong to, and in which
// schemes they are offered. The credentials themselves are the transport's settings.

#include <curl/curl.h>

#include <string>

#include "transport/HTTPAddress.h"

class THTTPReqResp;

class HTTPLogin {
 public:
  explicit HTTPLogin(THTTPReqResp& settings) : settings_(settings) {}

  // Puts on `handle` the credentials that go to `address` and to the proxy. Server credentials
  // that belong to no origin yet are bound to the origin of `address`, the first they go to.
  void Apply(CURL* handle, const HTTPAddress& address);
  // True when credentials are held for the proxy, or for a server.
  bool Holds(bool proxy) const;
  // True when the credentials held go to the proxy, or to the server of `address`.
  bool Offers(bool proxy, const HTTPAddress& address) const;
  // Takes the schemes of a challenge: the proxy's always, a server's only when it refused the
  // credentials offered to it (others keep the schemes their credentials were given for).
  void NoteChallenge(bool proxy, unsigned long schemes, const HTTPAddress& address);
  // Keeps credentials given for a challenge of the proxy, or of the server at `origin`.
  void Keep(bool proxy, const std::string& origin, unsigned long schemes,
            const std::string& userName, const std::string& password);

 private:
  THTTPReqResp& settings_;
  std::string origin_;  // the server the credentials belong to; empty until known
  unsigned long serverSchemes_ = CURLAUTH_ANY;
  unsigned long proxySchemes_ = CURLAUTH_ANY;
};
