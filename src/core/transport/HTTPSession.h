#pragma once
// The transport's private state: the session it keeps, the transfer under way and the login it
// holds. Shared by the files of THTTPReqResp only.

#include <array>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "transport/AnswerHeaders.h"
#include "transport/CookieJar.h"
#include "transport/CurlHandles.h"
#include "transport/HTTPAddress.h"
#include "transport/HTTPLogin.h"
#include "transport/IdleWatch.h"
#include "transport/THTTPReqResp.h"

// A body up to this size goes to libcurl in one piece; a larger one in pieces of at most this
// size, read from the request stream straight into libcurl's upload buffer of the same size.
inline constexpr std::size_t SingleSendLimit = 32768;

// When a transfer asks the interactive error handler. A challenge that libcurl cannot meet with
// the credentials it holds goes to the handler in every case.
enum class Consult {
  OnFailure,       // a GET: when the send fails
  AfterSend,       // a POST sent in one piece: once the answer's header block is complete
  AfterEachPiece,  // a POST sent in pieces: after each piece is read from the request
};

// One transfer: a send and its answer. Made anew for each send, a send again included.
struct Transfer {
  Consult consult = Consult::OnFailure;
  std::string* response = nullptr;
  std::istream* request = nullptr;  // read piece by piece while sent; null for a body in one piece
  std::uint64_t bodySize = 0;
  std::uint64_t remaining = 0;
  std::uint64_t received = 0;  // bytes of answer bodies read, a challenge's dropped body included
  AnswerHeaders headers{};
  std::string mimeBoundary{};
  bool headerEnded = false;      // the final header block was read to its end
  bool sendAgain = false;        // the handler asked for the request to be sent again
  bool deferred = false;         // a challenge libcurl may still answer; decided after the transfer
  bool tunnelRefused = false;    // the proxy answered the CONNECT for an https address with 407
  bool redirected = false;       // a redirect to follow; its body dropped
  bool serverLoginSent = false;  // a request of the transfer carried an Authorization line
  bool proxyLoginSent = false;   // ... a Proxy-Authorization line
  std::exception_ptr pending{};  // raised in a callback, rethrown once libcurl has returned
};

// What the POST's header list was built for; the list is built again when any of it changes.
struct PostHeaderChoice {
  std::string action;
  bool keepAlive = false;  // with a "Connection: keep-alive" line
  bool utf8 = false;       // with the charset in the Content-Type line
  bool operator==(const PostHeaderChoice&) const = default;
};

// What a session was opened with; a change of any of them opens a new session at the next send.
struct SessionSettings {
  std::string agent;
  std::string proxy;
  std::string proxyByPass;
  std::chrono::milliseconds connectTimeout{};
  TTlsSettings tls;
  std::shared_ptr<TCookieJar> cookies;
};

// What a send came to.
enum class SendOutcome {
  Done,       // the answer is in; the exchange or fetch goes on with it
  SendAgain,  // the same request goes out again: a login, or a redirect to follow
};

// The most redirects followed in a row, as the platform's client does.
inline constexpr int MaxRedirects = 10;

struct THTTPReqResp::State {
  explicit State(THTTPReqResp& transport) : owner(transport), login(transport) {}

  THTTPReqResp& owner;
  std::string url;
  HTTPAddress address;
  std::string soapAction;

  // The session: one easy handle whose connection libcurl keeps alive.
  CurlHeaderList postHeaders;
  CurlEasy session;
  CurlErrorBuffer errors;
  IdleWatch idle;
  PostHeaderChoice postHeadersFor;
  bool urlApplied = false;
  bool headersApplied = false;
  bool keepAliveNeeded = false;  // the peer answered HTTP/1.0 and keeps the connection on request
  SessionSettings opened;        // what the open session was opened with
  std::string proxySet;          // the proxy given to libcurl; "" when it reads the environment's
  std::array<char, SingleSendLimit> body;

  Transfer transfer;
  HTTPLogin login;
  // Of the current call: redirects followed, and challenged answers since the handler was last
  // asked about one.
  int redirects = 0;
  int unattendedRounds = 0;
  std::string callHost;  // the host the call was made to, before any redirect

  SessionSettings Wanted() const;
  bool SettingsChanged() const;
  void StartCall();
  void OpenSession(bool post);
  void CloseSession();
  void ApplyTls();
  void Require(CURLcode code, const char* option) const;
  void ApplyURL();
  void ApplyCredentials();
  void ApplyPostHeaders();
  void StartPost(std::istream& stream, std::string& response);
  void SetBody(std::istream& stream);
  SendOutcome Perform();
  SendOutcome FollowRedirect();
  bool Follows(long status) const;
  void RaiseIfCompressed() const;
  [[noreturn]] void RaiseTransportError(CURLcode code) const;
  [[noreturn]] void RaiseTransportError(const std::string& text) const;
  [[noreturn]] void RaiseTooLarge() const;
  void RaiseIfHeaderCut(CURLcode code) const;
  [[noreturn]] void RaiseStatusError() const;

  // The handler, the challenges and the sign-on (HTTPLogin.cpp).
  bool AnswersChallenge(long status) const;
  bool Challenged(long status) const;
  const std::vector<std::string>& Challenges(Challenger who) const;
  void NoteChallenge(Challenger who);
  bool ProxyRefusedTunnel() const;
  std::string ChallengerAddress(Challenger who) const;
  std::pair<std::string, std::string> LoginKey(Challenger who) const;
  unsigned long LoginSchemesOf(Challenger who) const;
  bool TakeSharedLogin(Challenger who);
  bool TrySignOn(Challenger who);
  void CountUnattendedRound(long status);
  [[noreturn]] void RaiseLoginEnded(Challenger who, const std::string& what,
                                    unsigned long tried) const;
  void RefuseUnusableChallenge(Challenger who) const;
  THandlerContext ContextFor(int errorCode, long statusCode) const;
  std::function<void(const std::string&, const std::string&)> CredentialsFor(Challenger who);
  bool AskAboutAnswer(long statusCode, int errorCode = CURLE_OK);
  THandlerAnswer Ask(THandlerContext context);
  static int OnDebug(CURL* handle, curl_infotype type, char* data, size_t size, void* self);
  void NoteSentHeaders(std::string_view block);
  bool LoginSent(Challenger who) const;

  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static size_t OnRead(char* buffer, size_t size, size_t count, void* self);
  static int OnSeek(void* self, curl_off_t offset, int origin);
  size_t TakeHeader(std::string_view line);
  size_t TakeBody(std::string_view piece);
  size_t ReadPiece(char* buffer, std::size_t room);
  int Rewind(curl_off_t offset, int origin);
};
