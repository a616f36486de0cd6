#pragma once
// What the WSDL tests share: the paths of their fixtures, and the messages they expect.

#include <functional>
#include <string>

#include "Errors.h"

inline std::string Fixture(const std::string& name) {
  return std::string(AUTH_TEST_DATA_DIR) + "/fixtures/" + name;
}

// The message of the error `action` raises, or "no error".
inline std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.what();
  }
  return "no error";
}

// A load failure of `location` with its reason, as the document object reports it.
inline std::string Wrapped(const std::string& location, const std::string& reason) {
  return "Unable to load WSDL File/Location: " + location + ".  Error [" + reason + "]";
}
