#pragma once
// "Expect this error": the error a call raises, checked to be of the kind the test expects.

#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <typeinfo>

// The error of kind E that `call` raises; with `exact`, of E itself rather than of a kind derived
// from it. A call that raises nothing, or an error of another kind, fails the test and gives
// nothing.
template <typename E, typename Call>
std::optional<E> ErrorOf(Call&& call, bool exact = false) {
  try {
    call();
  } catch (const E& error) {
    if (!exact || typeid(error) == typeid(E)) return error;
    ADD_FAILURE() << "an error of a derived kind: " << typeid(error).name() << ": " << error.what();
    return std::nullopt;
  } catch (const std::exception& error) {
    ADD_FAILURE() << "another error: " << typeid(error).name() << ": " << error.what();
    return std::nullopt;
  }
  ADD_FAILURE() << "no error";
  return std::nullopt;
}
