/*
 * Builds the record by appending to one string, with names and values from outside passing through
 * Quoted. A failure ends the object early; otherwise the four fields follow the record flag.
 */
#include "Records.h"

#include <cstdio>

namespace {

// `text` as a JSON string: quote, backslash and every control character escaped.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': quoted += "\\\""; break;
      case '\\': quoted += "\\\\"; break;
      case '\n': quoted += "\\n"; break;
      case '\r': quoted += "\\r"; break;
      case '\t': quoted += "\\t"; break;
      default:
        // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be
        // negative and be escaped instead of copied.
        if (static_cast<unsigned char>(c) >= 0x20) {
          quoted.push_back(c);
        } else {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
          quoted += escape;
        }
    }
  }
  return quoted + "\"";
}

// Brings its own leading comma, so it can only follow an earlier member.
std::string Member(std::string_view name, std::string_view value) {
  return "," + Quoted(name) + ":" + Quoted(value);
}

}  // namespace

std::string JsonRecord(const CallOutcome& outcome) {
  std::string line = "{\"AuthID\":" + Quoted(outcome.authId);
  if (outcome.failure)
    return line + ",\"error\":{\"kind\":" + Quoted(outcome.failure->kind) +
           ",\"message\":" + Quoted(outcome.failure->message) + "}}\n";
  // Without a record the four fields are still written, as empty strings.
  const RecordFields fields = outcome.record.value_or(RecordFields{});
  line += outcome.record ? ",\"record\":true" : ",\"record\":false";
  return line + Member("Code", fields.Code) + Member("CardType", fields.CardType) +
         Member("UserName", fields.UserName) + Member("UserID", fields.UserID) + "}\n";
}
