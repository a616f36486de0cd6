#pragma once
// The login of one transport: which server the credentials it holds belong to, in which schemes
// they are offered, and the user's own sign-on. The credentials themselves are the transport's
// settings.

#include <curl/curl.h>

#include <set>
#include <string>

#include "transport/HTTPAddress.h"

class THTTPReqResp;

// Who asked for a login: the server (401) or the proxy (407).
enum class Challenger { Server, Proxy };

inline Challenger ChallengerOf(long status) {
  return status == 407 ? Challenger::Proxy : Challenger::Server;
}

class HTTPLogin {
 public:
  explicit HTTPLogin(THTTPReqResp& settings) : settings_(settings) {}

  // Puts on `handle` the credentials that go to `address` and to the proxy. Server credentials
  // that belong to no origin yet are bound to the origin of `address`, the first they go to.
  void Apply(CURL* handle, const HTTPAddress& address);
  // True when a login is held for the challenger: one given (an empty one too), one of the
  // settings, or the user's own sign-on.
  bool Holds(Challenger who) const;
  // True when the login held goes to the proxy, or to the server of `address`.
  bool Offers(Challenger who, const HTTPAddress& address) const;
  // True when the login held is the user's own sign-on.
  bool SignsOn(Challenger who) const { return Of(who).signOn; }
  // The schemes the login held is offered in.
  unsigned long Schemes(Challenger who) const { return Of(who).schemes; }
  // Takes the schemes of a challenge: the proxy's always, a server's only when it refused the
  // credentials offered to it (others keep the schemes their credentials were given for).
  void NoteChallenge(Challenger who, unsigned long schemes, const HTTPAddress& address);
  // Forgets which challengers the user's own sign-on was tried at: a new call tries again.
  void StartCall();
  // Offers the user's own sign-on in `schemes` to the challenger at `where` (a server's origin, or
  // the proxy), once a call; false when it was tried there in this call already.
  bool StartSignOn(Challenger who, const std::string& where, unsigned long schemes);
  // Drops the sign-on that was refused or could not be made.
  void EndSignOn(Challenger who);
  // Keeps credentials given for a challenge of the proxy, or of the server at `origin`.
  void Keep(Challenger who, const std::string& origin, unsigned long schemes,
            const std::string& userName, const std::string& password);

 private:
  struct Side {
    bool given = false;   // credentials were given, at a prompt or from the shared store
    bool signOn = false;  // the user's own sign-on is offered in place of credentials
    unsigned long schemes = CURLAUTH_ANY;
    std::set<std::string> signOnTried;  // where the sign-on was offered in this call
  };
  Side& Of(Challenger who) { return who == Challenger::Proxy ? proxy_ : server_; }
  const Side& Of(Challenger who) const { return who == Challenger::Proxy ? proxy_ : server_; }

  THTTPReqResp& settings_;
  std::string origin_;  // the server the credentials belong to; empty until known
  Side server_;
  Side proxy_;
};
