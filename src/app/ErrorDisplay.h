#pragma once
// How an error that escapes an event handler reaches the user.

#include <QString>
#include <exception>

// The text shown for an error message: a "." is added when the last character sorts after ".".
QString MessageText(const QString& message);

// Shows the error in an application-modal critical message box captioned with the program's
// title, or nothing for a silent abort. Never throws.
void ShowException(std::exception_ptr error) noexcept;
