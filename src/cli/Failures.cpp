#include "Failures.h"

#include <string_view>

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

// How the transport's message starts when libcurl opened no connection: libcurl's own words,
// the same on every system (a failure after connecting, or an HTTP status, says otherwise).
constexpr std::string_view ConnectFailureTexts[] = {
    "Failed to connect to ",     "Couldn't connect to server", "Could not resolve host: ",
    "Couldn't resolve host name", "Could not resolve proxy: ",  "Couldn't resolve proxy name",
    "Connection timed out after", "Resolving timed out after",
};

}  // namespace

bool IsConnectFailure(std::exception_ptr error) noexcept {
  try {
    std::rethrow_exception(error);
  } catch (const ESOAPHTTPException& e) {
    const std::string_view message = e.what();
    for (const std::string_view start : ConnectFailureTexts)
      if (e.StatusCode() == 0 && message.starts_with(start)) return true;
  } catch (...) {
  }
  return false;
}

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
