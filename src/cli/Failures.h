#pragma once
// The failure of a call as userauth reports it.

#include <exception>

#include "CallOutcome.h"

// The error's class and the text the window's box would show for it. Never throws.
CallFailure FailureOf(std::exception_ptr error) noexcept;
