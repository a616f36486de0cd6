/*
 * Renders one call's outcome as labelled lines: the AuthID, then either the error or the record's
 * fields.
 */
#include "Records.h"

namespace {

std::string Labelled(std::string_view label, std::string_view value) {
  return std::string(label) + std::string(value) + "\n";
}

}  // namespace

std::string TextRecord(const CallOutcome& outcome) {
  std::string text = Labelled("AuthID:   ", outcome.authId);
  if (outcome.failure) return text + Labelled("Error:    ", outcome.failure->message);
  // Without a record the four labels are still written, over default values.
  const RecordFields shown = outcome.record.value_or(RecordFields{});
  return text + Labelled("Code:     ", shown.Code) + Labelled("CardType: ", shown.CardType) +
         Labelled("UserName: ", shown.UserName) + Labelled("UserID:   ", shown.UserID);
}
