#pragma once
// The seam through which the transport asks the user what to do about the outcome of a send,
// for example to enter credentials the server demands.

#include <functional>
#include <string>

enum class THandlerAnswer {
  GoOn,       // carry on as if nothing had been asked
  Cancelled,  // end the call silently (EAbort)
  SendAgain,  // the handler changed something: send the same request again
};

// What the handler is told about the send it is asked about.
struct THandlerContext {
  int ErrorCode = 0;        // libcurl's code for the send: CURLE_OK after one that succeeded
  long StatusCode = 0;      // the status of the answer; 0 when none has arrived
  bool Challenged = false;  // a 401 or 407 answer naming at least one authentication scheme
  bool Proxy = false;       // the challenge came from a proxy (407)
  bool Refused = false;     // a login given for this challenge was sent and not accepted
  bool Encrypted = false;   // the connection the credentials would travel on is TLS
  std::string Server;       // host:port of the challenger
  std::string Realm;        // the realm the challenge names; empty when it names none
  std::string UserName;     // the user name of the refused login; empty unless Refused
  // Keeps the credentials on the transport, in memory only, for the server or proxy that
  // challenged; the next send offers them in the scheme the challenger asks for. Set only for a
  // challenge, and callable only while the handler runs.
  std::function<void(const std::string& userName, const std::string& password)> SetCredentials;
};

// Only a handler that changed something for the request answers SendAgain.
using TInteractiveErrorHandler = std::function<THandlerAnswer(const THandlerContext& context)>;
