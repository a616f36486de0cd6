#include "transport/THTTPReqResp.h"

#include <algorithm>
#include <cctype>
#include <istream>

#include "Errors.h"
#include "platform/SystemProxy.h"
#include "text/AsciiText.h"
#include "transport/HTTPSession.h"
#include "transport/MimeBoundary.h"
#include "transport/StatusReason.h"
#include "transport/TransportErrorText.h"

namespace {

// The most room reserved ahead from a Content-Length, whatever the server announces.
constexpr std::uint64_t ReserveLimit = 64 * 1024 * 1024;

// True when the handler asks for the request to be sent again; its "cancelled" is the silent
// abort.
bool SendsAgain(THandlerAnswer answer) {
  if (answer == THandlerAnswer::Cancelled) throw EAbort();
  return answer == THandlerAnswer::SendAgain;
}

}  // namespace

THTTPReqResp::THTTPReqResp() : state_(std::make_unique<State>(*this)) {}
THTTPReqResp::~THTTPReqResp() = default;

void THTTPReqResp::SetURL(const std::string& url) {
  state_->CloseSession();
  state_->address = url.empty() ? HTTPAddress{} : ParseHTTPAddress(url);
  state_->url = url;
}

const std::string& THTTPReqResp::URL() const { return state_->url; }
void THTTPReqResp::SetSoapAction(const std::string& action) { state_->soapAction = action; }
const std::string& THTTPReqResp::SoapAction() const { return state_->soapAction; }

void THTTPReqResp::PrepareCall(const std::string& soapAction, const std::string& address) {
  if (address != state_->url) {
    state_->address = ParseHTTPAddress(address);
    state_->url = address;
    state_->urlApplied = false;
  }
  state_->soapAction = soapAction;
}

void THTTPReqResp::ExchangeRequest(std::istream& request, std::string& response) {
  State& s = *state_;
  try {
    if (HoldsLineBreak(s.soapAction))
      throw ESOAPHTTPException("Invalid SOAPAction '" + s.soapAction +
                               "' - a SOAPAction must not hold a carriage return or line feed");
    if (s.address.Target.empty()) s.address = ParseHTTPAddress(s.url);
    if (s.session && s.SettingsChanged()) s.CloseSession();
    if (!s.session) s.OpenSession(true);
    s.StartCall();
    s.ApplyPostHeaders();
    do {
      s.StartPost(request, response);
    } while (s.Perform() == SendOutcome::SendAgain);
    const std::string& type = s.transfer.headers.ContentType();
    if (EqualsIgnoringAsciiCase(type, "text/plain") || EqualsIgnoringAsciiCase(type, "text/html"))
      throw ESOAPHTTPException("Received content of invalid Content-Type setting: " +
                               Latin1ToUtf8(type) + " - SOAP expects \"text/xml\"");
    // An HTTP/1.0 peer closes the connection after each answer unless the request asks it to
    // keep it; without the request the next call would connect anew.
    long version = 0;
    curl_easy_getinfo(s.session.get(), CURLINFO_HTTP_VERSION, &version);
    s.keepAliveNeeded = version == CURL_HTTP_VERSION_1_0;
  } catch (...) {
    s.CloseSession();
    throw;
  }
}

std::string THTTPReqResp::MimeBoundary() const { return state_->transfer.mimeBoundary; }
const std::string& THTTPReqResp::ContentType() const {
  return state_->transfer.headers.ContentType();
}

void THTTPReqResp::FetchDocument(std::string& response) {
  State& s = *state_;
  if (s.url.empty()) throw ESOAPHTTPException("No URL was specified for 'GET'");
  s.CloseSession();
  try {
    s.OpenSession(false);
    s.StartCall();
    do {
      s.transfer = {.consult = Consult::OnFailure, .response = &response};
    } while (s.Perform() == SendOutcome::SendAgain);
  } catch (...) {
    s.CloseSession();
    throw;
  }
  s.CloseSession();
}

namespace {

// The transport's own proxy; without one, the user's system setting where the system has one
// apart from the environment (which libcurl reads itself). Returns the proxy set, "" for none.
std::string ApplyProxy(CURL* handle, const THTTPReqResp& owner, const std::string& target) {
  if (!owner.Proxy.empty()) {
    curl_easy_setopt(handle, CURLOPT_PROXY, owner.Proxy.c_str());
    curl_easy_setopt(handle, CURLOPT_NOPROXY, owner.ProxyByPass.c_str());
    return owner.Proxy;
  }
  if (const auto proxy = platform::SystemProxyFor(target)) {
    curl_easy_setopt(handle, CURLOPT_PROXY, proxy->c_str());  // "": directly
    return *proxy;
  }
  return {};
}

}  // namespace

SessionSettings THTTPReqResp::State::Wanted() const {
  return {.agent = owner.Agent,
          .proxy = owner.Proxy,
          .proxyByPass = owner.ProxyByPass,
          .connectTimeout = owner.ConnectTimeout,
          .tls = owner.Tls,
          .cookies = owner.Cookies};
}

// Compared field by field: a copy of the TLS files at every call would cost more than the call.
bool THTTPReqResp::State::SettingsChanged() const {
  return opened.agent != owner.Agent || opened.proxy != owner.Proxy ||
         opened.proxyByPass != owner.ProxyByPass || opened.connectTimeout != owner.ConnectTimeout ||
         !(opened.tls == owner.Tls) || opened.cookies != owner.Cookies;
}

void THTTPReqResp::State::StartCall() {
  redirects = 0;
  unattendedRounds = 0;
  callHost = address.Host;
  login.StartCall();
}

// Opens an easy handle with everything that stays the same for the whole session.
void THTTPReqResp::State::OpenSession(bool post) {
  opened = Wanted();
  session = MakeCurlEasy();
  if (!session) RaiseTransportError(CURLE_FAILED_INIT);
  CURL* handle = session.get();
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errors.Data());
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  curl_easy_setopt(handle, CURLOPT_USERAGENT, owner.Agent.c_str());
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(owner.ConnectTimeout.count()));
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &IdleWatch::OnProgress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &idle);
  curl_easy_setopt(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &State::OnHeader);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &State::OnBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, &State::OnDebug);
  curl_easy_setopt(handle, CURLOPT_DEBUGDATA, this);
  if (owner.Cookies) owner.Cookies->Attach(handle);
  proxySet = ApplyProxy(handle, owner, address.Target);
  ApplyTls();
  ApplyURL();
  headersApplied = false;
  if (post) {
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    curl_easy_setopt(handle, CURLOPT_UPLOAD_BUFFERSIZE, static_cast<long>(SingleSendLimit));
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, &State::OnRead);
    curl_easy_setopt(handle, CURLOPT_READDATA, this);
    curl_easy_setopt(handle, CURLOPT_SEEKFUNCTION, &State::OnSeek);
    curl_easy_setopt(handle, CURLOPT_SEEKDATA, this);
  }
}

// What the session's TLS trusts, and the client certificate it shows a server that asks for one.
// libcurl keeps copies of the blobs for the handle's life. A TLS backend without blobs refuses
// them: the session is not opened without what the user asked for.
void THTTPReqResp::State::ApplyTls() {
  CURL* handle = session.get();
  const TTlsSettings& tls = owner.Tls;
  if (!tls.CABundle.empty()) {
    curl_blob bundle{const_cast<char*>(tls.CABundle.data()), tls.CABundle.size(), CURL_BLOB_COPY};
    Require(curl_easy_setopt(handle, CURLOPT_CAINFO_BLOB, &bundle), "CURLOPT_CAINFO_BLOB");
  }
  const TClientCertificate& client = tls.ClientCertificate;
  if (client.Bytes.empty()) return;
  curl_blob certificate{const_cast<char*>(client.Bytes.data()), client.Bytes.size(),
                        CURL_BLOB_COPY};
  const bool pem = client.Kind == TClientCertificate::Format::PEM;
  Require(curl_easy_setopt(handle, CURLOPT_SSLCERT_BLOB, &certificate), "CURLOPT_SSLCERT_BLOB");
  curl_easy_setopt(handle, CURLOPT_SSLCERTTYPE, pem ? "PEM" : "P12");
  if (pem) {
    // the key is in the same file
    Require(curl_easy_setopt(handle, CURLOPT_SSLKEY_BLOB, &certificate), "CURLOPT_SSLKEY_BLOB");
    curl_easy_setopt(handle, CURLOPT_SSLKEYTYPE, "PEM");
  }
  if (!client.Passphrase.empty())
    curl_easy_setopt(handle, CURLOPT_KEYPASSWD, client.Passphrase.c_str());
}

void THTTPReqResp::State::Require(CURLcode code, const char* option) const {
  if (code != CURLE_OK)
    RaiseTransportError("This libcurl cannot take " + std::string(option) + ": " +
                        curl_easy_strerror(code));
}

// The address, and the credentials that go to it.
void THTTPReqResp::State::ApplyURL() {
  curl_easy_setopt(session.get(), CURLOPT_URL, address.Target.c_str());
  urlApplied = true;
  ApplyCredentials();
}

void THTTPReqResp::State::CloseSession() {
  session.reset();
  keepAliveNeeded = false;
}

// The POST's own lines: libcurl's Accept and Expect lines removed, then SOAPAction and
// Content-Type, and the keep-alive request an HTTP/1.0 peer needs to keep the connection.
void THTTPReqResp::State::ApplyPostHeaders() {
  if (!urlApplied) ApplyURL();
  const PostHeaderChoice wanted{soapAction, keepAliveNeeded, owner.UseUTF8InHeader};
  if (!postHeaders.Get() || postHeadersFor != wanted) {
    postHeaders.Clear();
    postHeaders.Append("Accept:");
    postHeaders.Append("Expect:");
    postHeaders.Append("SOAPAction: \"" + soapAction + "\"");
    postHeaders.Append(owner.UseUTF8InHeader ? "Content-Type: text/xml; charset=\"utf-8\""
                                             : "Content-Type: text/xml");
    if (keepAliveNeeded) postHeaders.Append("Connection: keep-alive");
    postHeadersFor = wanted;
    headersApplied = false;
  }
  if (!headersApplied) {
    curl_easy_setopt(session.get(), CURLOPT_HTTPHEADER, postHeaders.Get());
    headersApplied = true;
  }
}

// A new transfer that posts `stream` and appends the answer's body to `response`.
void THTTPReqResp::State::StartPost(std::istream& stream, std::string& response) {
  transfer = {.response = &response};
  SetBody(stream);
}

// Rewinds the request stream and takes its size; a small body is copied into one buffer and
// handed over whole, a larger one is read piece by piece while it is sent.
void THTTPReqResp::State::SetBody(std::istream& stream) {
  stream.clear();
  stream.seekg(0, std::ios::end);
  const std::streamoff size = stream.tellg();
  stream.seekg(0, std::ios::beg);
  if (size < 0 || !stream) throw ESOAPHTTPException("Invalid HTTP Request: Length is 0");
  const auto length = static_cast<std::uint64_t>(size);
  curl_easy_setopt(session.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(length));
  transfer.bodySize = length;
  if (length <= SingleSendLimit) {
    transfer.consult = Consult::AfterSend;
    stream.read(body.data(), static_cast<std::streamsize>(length));
    if (static_cast<std::uint64_t>(stream.gcount()) != length)
      throw ESOAPHTTPException("Invalid HTTP Request: Length is 0");
    curl_easy_setopt(session.get(), CURLOPT_POSTFIELDS, body.data());
  } else {
    transfer.consult = Consult::AfterEachPiece;
    curl_easy_setopt(session.get(), CURLOPT_POSTFIELDS, nullptr);
    transfer.request = &stream;
    transfer.remaining = length;
  }
}

// Runs one transfer. A challenge libcurl could not meet with the credentials it holds is decided
// on once the transfer is over, and so is a redirect.
SendOutcome THTTPReqResp::State::Perform() {
  errors.Clear();
  idle.Start(session.get(), owner.IdleTimeout);
  CURLcode code = curl_easy_perform(session.get());
  if (transfer.pending) std::rethrow_exception(transfer.pending);
  if (idle.Expired()) {
    errors.Set(idle.Text());
    code = CURLE_OPERATION_TIMEDOUT;
  }
  if (transfer.sendAgain) return SendOutcome::SendAgain;
  if (!transfer.headerEnded) RaiseIfHeaderCut(code);
  if (code == CURLE_OK && transfer.redirected) return FollowRedirect();
  if (code == CURLE_OK && transfer.deferred) {
    if (AskAboutAnswer(transfer.headers.Status())) return SendOutcome::SendAgain;
    RaiseStatusError();
  }
  if (code == CURLE_OK) return SendOutcome::Done;
  transfer.tunnelRefused = ProxyRefusedTunnel();
  if (transfer.tunnelRefused && AskAboutAnswer(407, code)) return SendOutcome::SendAgain;
  if (transfer.consult == Consult::OnFailure && SendsAgain(Ask(ContextFor(code, 0))))
    return SendOutcome::SendAgain;
  RaiseTransportError(code);
}

// A GET follows every redirect; a POST only 307 and 308, which keep the method and the body (the
// others would have it sent again as a GET).
bool THTTPReqResp::State::Follows(long status) const {
  if (transfer.headers.Location().empty()) return false;
  if (status == 307 || status == 308) return true;
  return transfer.consult == Consult::OnFailure &&
         (status == 301 || status == 302 || status == 303);
}

// Sends the request again to the location the answer points to. A login stays with the origin it
// was given for (HTTPLogin), and https is never left for http.
SendOutcome THTTPReqResp::State::FollowRedirect() {
  const std::string to = ResolvedLocation(address.Target, transfer.headers.Location());
  if (to.empty()) RaiseStatusError();
  if (++redirects > MaxRedirects)
    RaiseTransportError("More than " + std::to_string(MaxRedirects) +
                        " redirects in a row, the last to '" + WithoutPassword(to) + "'");
  HTTPAddress next = ParseHTTPAddress(to);
  if (address.Scheme == "https" && next.Scheme == "http")
    throw ESOAPHTTPException("The redirect from '" + WithoutPassword(url) + "' to '" +
                                 WithoutPassword(to) +
                                 "' was refused: it would leave https for http",
                             static_cast<int>(transfer.headers.Status()));
  address = std::move(next);
  url = to;
  ApplyURL();
  return SendOutcome::SendAgain;
}

// The answer is passed on as received: one that is compressed although the request asked for no
// coding would only fail later as XML that is not well-formed.
void THTTPReqResp::State::RaiseIfCompressed() const {
  const std::string& coding = transfer.headers.ContentEncoding();
  if (coding.find_first_not_of(" \t") == std::string::npos ||
      StartsWithIgnoringAsciiCase(coding, "identity"))
    return;
  RaiseTransportError("The server sent a compressed answer (Content-Encoding: " +
                      Latin1ToUtf8(coding) + ") although none was asked for");
}

void THTTPReqResp::State::RaiseTransportError(CURLcode code) const {
  RaiseTransportError(TransportErrorText(code, errors.Text()));
}

void THTTPReqResp::State::RaiseTransportError(const std::string& text) const {
  throw ESOAPHTTPException(text + " - URL:" + WithoutPassword(url) +
                           " - SOAPAction:" + (soapAction.empty() ? "\"\"" : soapAction));
}

// libcurl ends a transfer whose header block the server cut short as if it had succeeded, and
// one with a header line over its limit as out of memory (from 8.6 on as "too large"): neither
// says what happened.
void THTTPReqResp::State::RaiseIfHeaderCut(CURLcode code) const {
  if (code == CURLE_OK)
    RaiseTransportError("The connection closed before the answer's header was complete");
#if LIBCURL_VERSION_NUM >= 0x080600
  const bool tooLarge = code == CURLE_OUT_OF_MEMORY || code == CURLE_TOO_LARGE;
#else
  const bool tooLarge = code == CURLE_OUT_OF_MEMORY;
#endif
  if (tooLarge)
    RaiseTransportError("A header line of the answer is longer than " +
                        std::to_string(CURL_MAX_HTTP_HEADER) + " bytes");
}

// A body that never ends would otherwise take all memory: bytes keep moving, so the idle rule
// never ends it.
void THTTPReqResp::State::RaiseTooLarge() const {
  RaiseTransportError("Answer larger than the limit of " + LimitText(owner.MaxAnswerSize));
}

// A status line may carry no reason phrase: the standard one stands in, else none at all.
void THTTPReqResp::State::RaiseStatusError() const {
  const long status = transfer.headers.Status();
  std::string reason = Latin1ToUtf8(transfer.headers.Reason());
  if (reason.find_first_not_of(" \t") == std::string::npos) reason = StandardReason(status);
  std::string text = (reason.empty() ? "" : reason + " ") + "(" + std::to_string(status) + ") - '" +
                     WithoutPassword(url) + "'";
  // A redirect that is not followed says where it points.
  if (const std::string& location = transfer.headers.Location();
      status >= 300 && status < 400 && !location.empty()) {
    const std::string to = ResolvedLocation(address.Target, location);
    text += " - Location: '" + WithoutPassword(to.empty() ? Latin1ToUtf8(location) : to) + "'";
  }
  throw ESOAPHTTPException(text, static_cast<int>(status));
}

// Asks the handler about an answer whose header block is complete: after a POST sent in one
// piece, and after any send that met a challenge. A challenge is first met without the handler:
// with a login another transport was given, else the user's own sign-on. True when the request
// is to be sent again.
bool THTTPReqResp::State::AskAboutAnswer(long statusCode, int errorCode) {
  const bool challenged = Challenged(statusCode);
  if (challenged) {
    const Challenger who = ChallengerOf(statusCode);
    NoteChallenge(who);
    if (owner.ErrorHandler) RefuseUnusableChallenge(who);
    if (TakeSharedLogin(who)) return true;
    if (TrySignOn(who)) return true;
  }
  if (transfer.consult != Consult::AfterSend && !challenged) return false;
  return SendsAgain(Ask(ContextFor(errorCode, statusCode)));
}

// The time the handler takes (a dialog waiting for the user) is not time the exchange stood idle.
THandlerAnswer THTTPReqResp::State::Ask(THandlerContext context) {
  if (!owner.ErrorHandler) return THandlerAnswer::GoOn;
  if (context.Challenged) {
    context.SetCredentials = CredentialsFor(ChallengerOf(context.StatusCode));
    unattendedRounds = 0;
  }
  const THandlerAnswer answer = owner.ErrorHandler(context);
  idle.Moved();
  return answer;
}

size_t THTTPReqResp::State::OnHeader(char* data, size_t size, size_t count, void* self) {
  return static_cast<State*>(self)->TakeHeader({data, size * count});
}

size_t THTTPReqResp::State::OnBody(char* data, size_t size, size_t count, void* self) {
  return static_cast<State*>(self)->TakeBody({data, size * count});
}

size_t THTTPReqResp::State::OnRead(char* buffer, size_t size, size_t count, void* self) {
  return static_cast<State*>(self)->ReadPiece(buffer, size * count);
}

int THTTPReqResp::State::OnSeek(void* self, curl_off_t offset, int origin) {
  return static_cast<State*>(self)->Rewind(offset, origin);
}

// At the end of the final header block: the handler, a redirect to follow, then the status rule,
// which ends the transfer before any of the body is read. A challenge met while credentials are
// held may be answered by libcurl in a further round, so it waits for the end of the transfer, its
// body dropped.
size_t THTTPReqResp::State::TakeHeader(std::string_view line) {
  try {
    idle.Moved();
    if (line.starts_with("HTTP/")) {
      transfer.deferred = false;
      transfer.redirected = false;
      transfer.headerEnded = false;
    }
    if (!transfer.headers.Take(line)) return line.size();
    transfer.headerEnded = true;
    const long status = transfer.headers.Status();
    if (Challenged(status)) CountUnattendedRound(status);
    if (AnswersChallenge(status)) {
      transfer.deferred = true;
      return line.size();
    }
    if (AskAboutAnswer(status)) {
      transfer.sendAgain = true;
      return 0;
    }
    // A SOAP 1.1 server sends its faults with status 500: that answer is read as the envelope it
    // is, and only the reader can say whether it holds a fault.
    if (Follows(status)) {
      transfer.redirected = true;
      return line.size();
    }
    if (status >= 300 && status != 500) RaiseStatusError();
    RaiseIfCompressed();
    transfer.mimeBoundary = MimeBoundaryOf(transfer.headers.ContentType());
    if (const auto length = transfer.headers.ContentLength()) {
      if (*length > owner.MaxAnswerSize.bytes) RaiseTooLarge();
      transfer.response->reserve(transfer.response->size() + std::min(*length, ReserveLimit));
    }
    return line.size();
  } catch (...) {
    transfer.pending = std::current_exception();
    return 0;
  }
}

size_t THTTPReqResp::State::TakeBody(std::string_view piece) {
  try {
    transfer.received += piece.size();
    if (transfer.received > owner.MaxAnswerSize.bytes) RaiseTooLarge();
    if (transfer.deferred || transfer.redirected) return piece.size();
    transfer.response->append(piece);
    return piece.size();
  } catch (...) {
    transfer.pending = std::current_exception();
    return 0;
  }
}

size_t THTTPReqResp::State::ReadPiece(char* buffer, std::size_t room) {
  try {
    const auto want = static_cast<std::streamsize>(
        std::min<std::uint64_t>({room, SingleSendLimit, transfer.remaining}));
    if (want == 0) return 0;
    transfer.request->read(buffer, want);
    const auto got = static_cast<std::size_t>(transfer.request->gcount());
    if (got == 0) throw ESOAPHTTPException("Invalid HTTP Request: Length is 0");
    transfer.remaining -= got;
    if (Ask(ContextFor(CURLE_OK, 0)) == THandlerAnswer::Cancelled) throw EAbort();
    return got;
  } catch (...) {
    transfer.pending = std::current_exception();
    return CURL_READFUNC_ABORT;
  }
}

int THTTPReqResp::State::Rewind(curl_off_t offset, int origin) {
  if (!transfer.request || origin != SEEK_SET || offset < 0 ||
      static_cast<std::uint64_t>(offset) > transfer.bodySize)
    return CURL_SEEKFUNC_CANTSEEK;
  transfer.request->clear();
  transfer.request->seekg(static_cast<std::streamoff>(offset), std::ios::beg);
  if (!*transfer.request) return CURL_SEEKFUNC_FAIL;
  transfer.remaining = transfer.bodySize - static_cast<std::uint64_t>(offset);
  return CURL_SEEKFUNC_OK;
}
