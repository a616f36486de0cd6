#pragma once
// Paths of the WSDL fixtures of these tests.

#include <string>

inline std::string Fixture(const std::string& name) {
  return std::string(AUTH_TEST_DATA_DIR) + "/fixtures/" + name;
}
