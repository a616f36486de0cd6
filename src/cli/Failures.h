#pragma once
// The failure of a call as userauth reports it.

#include <exception>

#include "CallOutcome.h"

// The error's class and the text the window's box would show for it. Never throws.
CallFailure FailureOf(std::exception_ptr error) noexcept;

// True when `error` says the service was never reached: no connection to it could be opened
// (its name unknown, nothing listening, no answer to the connect). Never throws.
bool IsConnectFailure(std::exception_ptr error) noexcept;
