/*
 * Runs the AuthIDs one after another: NextAuthId takes a text, OutcomeOf checks it and has
 * CallService call the service, and Record counts, writes and redraws. A failed call becomes part
 * of its outcome, while a StreamError leaves the loop and ends the run. Counters and flags set
 * along the way decide the exit status. Records and progress can share a terminal, so the progress
 * line is cleared before other text goes there.
 */
#include "Batch.h"

#include "Authenticate.h"
#include "Failures.h"
#include "MessageText.h"
#include "Notices.h"
#include "TerminalQuestions.h"
#include "platform/Console.h"
#include "soap/Utf16Text.h"
#include "text/Utf8Text.h"

namespace {

std::optional<long> CountOf(const std::vector<std::string>& authIds) {
  if (authIds.empty()) return std::nullopt;
  return static_cast<long>(authIds.size());
}

RecordFields FieldsOf(const ResultInfo& record) {
  // The order must match the members of RecordFields, since the braces fill them by position.
  return {XmlCharsToUtf8(record.Code), XmlCharsToUtf8(record.CardType),
          XmlCharsToUtf8(record.UserName), XmlCharsToUtf8(record.UserID)};
}

}  // namespace

// Members are initialised in the order they are declared, so terminals_ must stay ahead of
// progress_, which reads terminals_.err. The lambdas keep `this`, so the object must stay at one
// address.
Batch::Batch(const UserauthLine& line, const TTlsSettings& tls)
    : format_(line.format),
      keepGoing_(line.keepGoing),
      verbose_(line.verbose),
      terminals_{IsTerminal(Stream::In), IsTerminal(Stream::Out), IsTerminal(Stream::Err)},
      arguments_(line.authIds),
      progress_(terminals_.err, CountOf(line.authIds),
                line.authIds.empty() ? InputFileSize() : std::nullopt),
      login_(CanAskOnTerminal(), [this] { progress_.Clear(); }) {
  // From here on, whether input_ holds a value tells the other methods where the AuthIDs come
  // from.
  if (arguments_.empty()) input_.emplace(ReadInput);
  ConfigureAuthenticateProxy(rio_, line.line.settings.wsdlLocation);
  rio_.SetErrorHandler([this](const THandlerContext& context) { return login_.Handle(context); });
  rio_.SetTls(tls);
  if (verbose_) Write(Stream::Err, SettingsReport(line));
}

int Batch::Run() {
  try {
    if (input_ && terminals_.in && terminals_.err) Write(Stream::Err, InputHint());
    CallEach();
  } catch (const StreamError& error) {
    progress_.Clear();
    Write(Stream::Err, "userauth: " + std::string(error.what()) + "\n");
    return 1;
  }
  progress_.Clear();
  if (Interrupted()) return 130;
  // Only texts that passed the UTF-8 check count in calls_: if every AuthID was refused by that
  // check, calls_ is 0 and the status is 1, not 3.
  if (calls_ > 0 && !reached_) return 3;
  return failures_ == 0 ? 0 : 1;
}

void Batch::CallEach() {
  while (!Interrupted()) {
    std::optional<std::string> authId = NextAuthId();
    if (!authId) return;
    const CallOutcome outcome = OutcomeOf(std::move(*authId));
    Record(outcome);
    // The failure can be dereferenced: loadFailed_ becomes true only where CallService has just
    // set one, and without --keep-going the loop ends at once, so no later outcome meets an old
    // flag.
    if (loadFailed_ && !keepGoing_ && !Interrupted()) return WriteNotCalled(*outcome.failure);
  }
}

std::optional<std::string> Batch::NextAuthId() {
  if (input_) {
    std::optional<std::string> line = input_->Next();
    if (line) ++number_;
    return line;
  }
  if (static_cast<size_t>(number_) == arguments_.size()) return std::nullopt;
  // The old number_ is the index, and the raised one is the position from 1. After the third of
  // three arguments it is 3, which equals the size and ends the run.
  return arguments_[static_cast<size_t>(number_++)];
}

// Input that is not UTF-8 is refused for itself alone, before anything is sent.
CallOutcome Batch::OutcomeOf(std::string bytes) {
  CallOutcome outcome;
  if (IsWellFormedUtf8(bytes)) {
    outcome.authId = std::move(bytes);  // a long AuthID is held once
    CallService(outcome.authId, outcome);
    return outcome;
  }
  outcome.authId = MendedUtf8(bytes);
  const std::string where = (input_ ? "Line " : "Argument ") + std::to_string(number_);
  outcome.failure = CallFailure{"Exception",
                                MessageText(where + " is not UTF-8; nothing was sent for it")};
  return outcome;
}

// The call as the window makes it: the interface by its identity, then UserAuth.
void Batch::CallService(const std::string& authId, CallOutcome& outcome) {
  ++calls_;
  loadFailed_ = false;
  try {
    AuthenticateSoap& service = rio_.QueryInterface(IID_AuthenticateSoap);
    const std::unique_ptr<ResultInfo> record = service.UserAuth(Utf8ToUtf16(authId));
    if (record) outcome.record = FieldsOf(*record);
    // An answer without a record counts as reached too. The flag is never reset, so one such call
    // rules out status 3.
    reached_ = true;
  } catch (...) {
    outcome.failure = FailureOf(std::current_exception());
    const TWSDLView* view = rio_.WSDLView();
    loadFailed_ = view && !view->WSDL->IsLoaded();
    // No address: the WSDL document names none for the calls, and nothing was sent.
    const bool sent = !loadFailed_ && !rio_.HTTPWebNode().URL().empty();
    if (sent && !IsConnectFailure(std::current_exception())) reached_ = true;
  }
  // Outside the try block, so an exception from this writing is not taken for a failure of the
  // call.
  SayWhereCallsGo();
}

void Batch::Record(const CallOutcome& outcome) {
  if (outcome.failure) ++failures_;
  Show(outcome);
  // Comes after Show, which may have cleared the line that this redraws.
  progress_.Done(number_, failures_, input_ ? input_->Consumed() : 0);
}

// Text goes to standard output, a failure's text to standard error, a blank line between the
// records of each; TSV and JSON records all go to standard output.
void Batch::Show(const CallOutcome& outcome) {
  if (format_ != OutputFormat::Text) {
    if (terminals_.out) progress_.Clear();
    Write(Stream::Out, format_ == OutputFormat::Tsv ? TsvRecord(outcome) : JsonRecord(outcome));
    return;
  }
  const bool failed = outcome.failure.has_value();
  const Stream stream = failed ? Stream::Err : Stream::Out;
  if (failed || terminals_.out) progress_.Clear();
  // The bool serves as index: 0 for standard output, 1 for standard error.
  Write(stream, (textShown_[failed] ? "\n" : "") + TextRecord(outcome));
  textShown_[failed] = true;
}

// Every later AuthID would fail the same way, each after a fetch of its own. Said only when
// there is one.
void Batch::WriteNotCalled(const CallFailure& failure) {
  // This already takes the AuthID from the source, so the loop below must start with it and not
  // fetch another.
  std::optional<std::string> authId = NextAuthId();
  if (!authId) return;
  progress_.Clear();
  Write(Stream::Err, NotCalledNotice(format_ != OutputFormat::Text));
  if (format_ == OutputFormat::Text) return;
  do {
    CallOutcome outcome;
    if (IsWellFormedUtf8(*authId)) {
      outcome.authId = std::move(*authId);
      outcome.failure = failure;
    } else {
      // Bytes that are not UTF-8 keep their own failure; OutcomeOf returns for them before it
      // would call the service.
      outcome = OutcomeOf(std::move(*authId));
    }
    Record(outcome);
  } while (!Interrupted() && (authId = NextAuthId()));
}

void Batch::SayWhereCallsGo() {
  const THTTPReqResp& transport = rio_.HTTPWebNode();
  if (!verbose_ || said_ || transport.URL().empty()) return;
  progress_.Clear();
  Write(Stream::Err, ServiceReport(transport.URL(), transport.SoapAction()));
  said_ = true;
}
