#pragma once
// The transport's private state: the session it keeps, the transfer under way and the login it
// holds. Shared by the files of THTTPReqResp only.

#include <array>
#include <cstdint>
#include <exception>
#include <istream>
#include <string>
#include <string_view>

#include "transport/AnswerHeaders.h"
#include "transport/CurlHandles.h"
#include "transport/HTTPAddress.h"
#include "transport/IdleWatch.h"
#include "transport/THTTPReqResp.h"

// A body up to this size goes to libcurl in one piece; a larger one in pieces of at most this
// size, read from the request stream straight into libcurl's upload buffer of the same size.
inline constexpr std::size_t SingleSendLimit = 32768;

struct THTTPReqResp::State {
  explicit State(THTTPReqResp& transport) : owner(transport) {}

  THTTPReqResp& owner;
  std::string url;
  HTTPAddress address;
  std::string soapAction;
  std::string mimeBoundary;

  // The session: one easy handle whose connection libcurl keeps alive.
  CurlHeaderList postHeaders;
  CurlEasy session;
  CurlErrorBuffer errors;
  IdleWatch idle;
  bool urlApplied = false;
  bool headersApplied = false;
  std::string headersAction;  // the action `postHeaders` was built for
  bool headersKeepAlive = false;
  bool headersUTF8 = false;
  bool keepAliveNeeded = false;  // the peer answered HTTP/1.0 and keeps the connection on request
  std::array<char, SingleSendLimit> body;

  // One transfer.
  AnswerHeaders headers;
  std::string* response = nullptr;
  std::istream* request = nullptr;
  std::uint64_t bodySize = 0;
  std::uint64_t remaining = 0;
  bool askAfterSend = false;
  bool askAfterPiece = false;
  bool sendAgain = false;
  bool deferred = false;
  std::exception_ptr pending;

  // The login. The server credentials belong to one origin: the server whose challenge they
  // were given for, or else the first one they were offered to; empty until then.
  std::string loginOrigin;
  // The schemes the login's server and the proxy last asked for; credentials are offered in these.
  unsigned long serverSchemes = CURLAUTH_ANY;
  unsigned long proxySchemes =
      CURLAUTH_ANY;  // a challenge that libcurl, holding credentials, may still answer itself

  void OpenSession(bool post);
  void CloseSession();
  void ApplyURL();
  void ApplyCredentials();
  bool HoldsCredentials(bool proxy) const;
  bool OffersCredentials(bool proxy) const;
  bool AnswersChallenge(long status) const;
  void ApplyPostHeaders();
  void SetBody(std::istream& stream);
  bool Perform();
  [[noreturn]] void RaiseTransportError(CURLcode code) const;
  [[noreturn]] void RaiseStatusError() const;
  THandlerContext ContextFor(int errorCode, long statusCode);
  bool AskAboutAnswer(long statusCode);
  THandlerAnswer Ask(const THandlerContext& context);

  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static size_t OnRead(char* buffer, size_t size, size_t count, void* self);
  static int OnSeek(void* self, curl_off_t offset, int origin);
  size_t TakeHeader(std::string_view line);
  size_t TakeBody(std::string_view piece);
  size_t ReadPiece(char* buffer, std::size_t room);
  int Rewind(curl_off_t offset, int origin);
};
