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

  // Calls and writes until the AuthIDs end or Ctrl-C has come (the call under way is finished
  // and written first). The exit status: 0 when every call answered, 1 when any failed, 130
  // after Ctrl-C.
  int Run();

 private:
  struct Terminals {
    bool out, err;
  };

  // The next AuthID's bytes, from the arguments or the next line of input; none at their end.
  std::optional<std::string> NextAuthId();
  // What became of the AuthID: refused when it is not UTF-8, else called.
  CallOutcome OutcomeOf(const std::string& bytes);
  // Calls UserAuth for the UTF-8 `authId`, filling the record or the failure of `outcome`.
  void CallService(const std::string& authId, CallOutcome& outcome);
  // Writes the outcome's record in the format of the run, at once.
  void Show(const CallOutcome& outcome);

  OutputFormat format_;
  Terminals terminals_;
  std::vector<std::string> arguments_;
  std::optional<InputLines> input_;  // when the AuthIDs come from standard input
  long number_ = 0;                  // of the AuthID under way, from 1
  long failures_ = 0;
  bool textShown_[2] = {false, false};  // a text record has gone to standard output, error
  THTTPRIO rio_;
  ProgressLine progress_;
  TerminalLogin login_;
};
