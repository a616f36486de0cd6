#include "Failures.h"

#include "Errors.h"
#include "MessageText.h"

namespace {

// The most derived of the client's error kinds that `error` is.
const char* KindOf(const std::exception& error) {
  if (dynamic_cast<const ERemotableException*>(&error)) return "ERemotableException";
  if (dynamic_cast<const ESOAPHTTPException*>(&error)) return "ESOAPHTTPException";
  if (dynamic_cast<const ESOAPDomConvertError*>(&error)) return "ESOAPDomConvertError";
  if (dynamic_cast<const EDOMParseError*>(&error)) return "EDOMParseError";
  if (dynamic_cast<const EXMLDocError*>(&error)) return "EXMLDocError";
  if (dynamic_cast<const EConvertError*>(&error)) return "EConvertError";
  if (dynamic_cast<const EAbort*>(&error)) return "EAbort";
  return "Exception";
}

}  // namespace

CallFailure FailureOf(std::exception_ptr error) noexcept {
  try {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      return {KindOf(e), MessageText(e.what())};
    } catch (...) {
      return {"Exception", "Unknown error."};
    }
  } catch (...) {  // no memory left for the texts
    return {};
  }
}
