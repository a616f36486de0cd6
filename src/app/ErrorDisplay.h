#pragma once
// How an error that escapes an event handler reaches the user.

#include <exception>

// Shows the error in an application-modal critical message box captioned with the program's
// title, or nothing for a silent abort. A long message is shown up to 2000 characters in 30
// lines, with the number of characters left out; the error itself keeps it whole. Never throws.
void ShowException(std::exception_ptr error) noexcept;
