#pragma once
// What became of one AuthID: the answer's record, an answer without one, or a failure. All
// texts are UTF-8.

#include <optional>
#include <string>

// The four texts of the answer's record, in the record's order.
struct RecordFields {
  std::string Code;
  std::string CardType;
  std::string UserName;
  std::string UserID;
};

struct CallFailure {
  std::string kind;     // the error's class, "ERemotableException"
  std::string message;  // the text the window's box shows for it, "." rule applied
};

struct CallOutcome {
  std::string authId;                  // bytes of the input that were not UTF-8 show as U+FFFD
  std::optional<RecordFields> record;  // nothing for an answer without one, and for a failure
  std::optional<CallFailure> failure;
};
