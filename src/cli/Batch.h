#pragma once
// One run of userauth: every AuthID through one proxy, each outcome written as soon as it is
// known.

#include <optional>
#include <string>
#include <vector>

#include "CallOutcome.h"
#include "InputLines.h"
#include "ProgressLine.h"
#include "TerminalLogin.h"
#include "UserauthLine.h"
#include "soap/THTTPRIO.h"
#include "transport/TlsSettings.h"

class Batch {
 public:
  // The registrations must be in place. The WSDL document is fetched by the first call.
  Batch(const UserauthLine& line, const TTlsSettings& tls);
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

  // Calls and writes until the AuthIDs end, Ctrl-C has come (the call under way is finished and
  // written first), standard output or input fails (said on standard error, nothing more is
  // called), or the WSDL document failed to load and --keep-going was not given (said once on
  // standard error when AuthIDs follow; in TSV and JSON each is written with that failure, not
  // called).
  // The exit status: 0 when every call answered, 1 when any failed or a stream failed, 3 when
  // calls were made and none reached the service, 130 after Ctrl-C.
  int Run();

 private:
  struct Terminals {
    bool in, out, err;
  };

  // Calls each AuthID in turn until they end or the run must stop early.
  void CallEach();
  // The next AuthID's bytes, from the arguments or the next line of input; none at their end.
  std::optional<std::string> NextAuthId();
  // What became of the AuthID: refused when it is not UTF-8, else called.
  CallOutcome OutcomeOf(std::string bytes);
  // Calls UserAuth for the UTF-8 `authId`, filling the record or the failure of `outcome`.
  void CallService(const std::string& authId, CallOutcome& outcome);
  // Counts the outcome, writes it and redraws the progress.
  void Record(const CallOutcome& outcome);
  // Writes the outcome's record in the format of the run, at once.
  void Show(const CallOutcome& outcome);
  // After a failed load, when an AuthID follows: says so, and writes every later AuthID with its
  // failure in TSV and JSON.
  void WriteNotCalled(const CallFailure& failure);
  // With --verbose, once the calls' address is known: where they go.
  void SayWhereCallsGo();

  OutputFormat format_;
  bool keepGoing_, verbose_;
  Terminals terminals_;
  std::vector<std::string> arguments_;
  std::optional<InputLines> input_;  // when the AuthIDs come from standard input
  long number_ = 0;                  // of the AuthID under way, from 1
  long failures_ = 0;
  long calls_ = 0;       // AuthIDs sent to the service, or meant to be
  bool reached_ = false;  // a call had an answer from the service, or at least a connection
  bool loadFailed_ = false;  // the last call failed because the WSDL document did not load
  bool said_ = false;        // where the calls go has been said
  bool textShown_[2] = {false, false};  // a text record has gone to standard output, error
  THTTPRIO rio_;
  ProgressLine progress_;
  TerminalLogin login_;
};
