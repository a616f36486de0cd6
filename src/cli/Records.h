#pragma once
// The three ways an outcome is written. Every record is whole UTF-8 text, ending in a line feed.

#include <string>
#include <string_view>

#include "CallOutcome.h"

enum class OutputFormat { Text, Tsv, Json };

// For a person: the AuthID and the four fields, labelled, one a line; or the AuthID and the
// error's text.
std::string TextRecord(const CallOutcome& outcome);

// One line of seven tab-separated fields: AuthID, Code, CardType, UserName, UserID, then the
// error's kind and text (both empty when the call answered; the four fields empty when it
// failed). Tab, line feed, carriage return and backslash are written \t, \n, \r and \\.
std::string TsvRecord(const CallOutcome& outcome);

// One JSON object on one line: "AuthID", then "record" (false for an answer without one) and
// the four fields, or "error" with its "kind" and "message".
std::string JsonRecord(const CallOutcome& outcome);
