#pragma once
// The HTTP transport: POSTs SOAP requests on a kept session, and fetches documents by GET.

#include <chrono>
#include <memory>
#include <string>

#include "transport/ByteLimit.h"
#include "transport/CookieJar.h"
#include "transport/IWebNode.h"
#include "transport/InteractiveErrorHandler.h"
#include "transport/InvokeOptions.h"
#include "transport/LoginStore.h"
#include "transport/TlsSettings.h"

class THTTPReqResp : public IWebNode {
 public:
  THTTPReqResp();
  ~THTTPReqResp() override;
  THTTPReqResp(const THTTPReqResp&) = delete;
  THTTPReqResp& operator=(const THTTPReqResp&) = delete;

  // Settings, read at each send: a change of Agent, Proxy, ProxyByPass, ConnectTimeout, Tls or
  // Cookies opens a new session.
  std::string Agent = "Desktop SOAP 1.2";
  // Credentials for the server and for the proxy, offered only when challenged, in the scheme
  // the challenger asks for. Kept in memory only. The server's belong to one origin: the server
  // whose challenge they were given for, else the first one they are offered to. A challenger
  // that offers Negotiate (or, on Windows, NTLM) and has been given none first gets the user's
  // own sign-on.
  std::string UserName;
  std::string Password;
  std::string Proxy;
  std::string ProxyUserName;
  std::string ProxyPassword;
  std::string ProxyByPass;
  bool UseUTF8InHeader = true;
  // An access point looked up in a UDDI registry would need a binding key and an operator,
  // which this client has neither of: the option changes nothing.
  TWebServiceInvokeOptions InvokeOptions;
  std::chrono::milliseconds ConnectTimeout{60000};
  std::chrono::milliseconds IdleTimeout{60000};  // no byte moved for this long ends an exchange
  ByteLimit MaxAnswerSize = DefaultAnswerLimit;  // a larger answer body ends the exchange or fetch
  TTlsSettings Tls;  // empty: the system's CA store, no client certificate
  // Logins given at the handler's prompts, shared with other transports: a challenge for which
  // one was given is answered with it without asking again. Null: each prompt's login is only
  // this transport's.
  std::shared_ptr<TLoginStore> Logins;
  // The cookies servers set, shared with other transports in the same way; null: no cookie is
  // kept or sent.
  std::shared_ptr<TCookieJar> Cookies;
  TInteractiveErrorHandler ErrorHandler;  // empty: every answer is "go on"

  // Takes the address and closes an open session.
  void SetURL(const std::string& url);
  const std::string& URL() const;

  void SetSoapAction(const std::string& action);
  const std::string& SoapAction() const;

  void PrepareCall(const std::string& soapAction, const std::string& address) override;
  void ExchangeRequest(std::istream& request, std::string& response) override;
  std::string MimeBoundary() const override;
  const std::string& ContentType() const;

  // GETs the current address and appends the body to `response`. Redirects are followed; URL()
  // is then the location the document came from.
  void FetchDocument(std::string& response);

 private:
  struct State;
  std::unique_ptr<State> state_;
};
