#pragma once
// What the WSDL tests share: the paths of their fixtures, and the messages they expect.

#include <string>

#include "MessageOf.h"

inline std::string Fixture(const std::string& name) {
  return std::string(AUTH_TEST_DATA_DIR) + "/fixtures/" + name;
}

// A load failure of `location` with its reason, as the document object reports it.
inline std::string Wrapped(const std::string& location, const std::string& reason) {
  return "Unable to load WSDL File/Location: " + location + ".  Error [" + reason + "]";
}
