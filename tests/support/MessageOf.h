#pragma once
// The message of the error an action raises.

#include <functional>
#include <string>

#include "Errors.h"

// The message of the error `action` raises, or "no error".
inline std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.what();
  }
  return "no error";
}
