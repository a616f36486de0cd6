#pragma once
// What a reading of an answer came to, as one text, so that the streaming reader can be held
// against the tree reader: the record's fields, null, or the error's kind, message and fault
// parts.

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

#include "Errors.h"
#include "soap/UserAuthResponse.h"

// The UTF-16 units of `text` as raw bytes: two fields are the same exactly when these are.
inline std::string Utf16Bytes(const std::u16string& text) {
  return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)};
}

using FieldText = std::string (*)(const std::u16string&);

// The outcome of `read` (which gives a record or null, or throws), each field written by `field`.
template <typename Read>
std::string Outcome(Read read, FieldText field = Utf16Bytes) {
  try {
    const std::unique_ptr<ResultInfo> record = read();
    if (!record) return "null";
    return "record|" + field(record->Code) + "|" + field(record->CardType) + "|" +
           field(record->UserName) + "|" + field(record->UserID);
  } catch (const ERemotableException& e) {
    return std::string(typeid(e).name()) + "|" + e.Message() + "|" + e.FaultActor + "|" +
           e.FaultCode + "|" + e.FaultDetail;
  } catch (const Exception& e) {
    return std::string(typeid(e).name()) + "|" + e.Message();
  }
}

// The outcome of the streaming reader's `read`, nullopt when it leaves the answer to the tree
// reader.
template <typename Read>
std::optional<std::string> OutcomeUnlessDeclined(Read read, FieldText field = Utf16Bytes) {
  struct Declined {};  // thrown past Outcome
  try {
    return Outcome(
        [&] {
          auto record = read();
          if (!record) throw Declined{};
          return std::move(*record);
        },
        field);
  } catch (const Declined&) {
    return std::nullopt;
  }
}
