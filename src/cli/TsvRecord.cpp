/*
 * Renders one call's outcome as a line of seven tab-separated columns, the same for success and
 * failure.
 */
#include "Records.h"

namespace {

void AppendField(std::string& line, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '\t': line += "\\t"; break;
      case '\n': line += "\\n"; break;
      case '\r': line += "\\r"; break;
      // Doubled so that a backslash followed by t in a value stays distinct from an escaped tab.
      case '\\': line += "\\\\"; break;
      default: line.push_back(c);
    }
  }
}

}  // namespace

std::string TsvRecord(const CallOutcome& outcome) {
  const RecordFields fields = outcome.record.value_or(RecordFields{});
  const CallFailure failure = outcome.failure.value_or(CallFailure{});
  std::string line;
  for (const std::string* field : {&outcome.authId, &fields.Code, &fields.CardType,
                                   &fields.UserName, &fields.UserID, &failure.kind}) {
    AppendField(line, *field);
    line.push_back('\t');
  }
  // Last column, so no tab follows it.
  AppendField(line, failure.message);
  return line + "\n";
}
