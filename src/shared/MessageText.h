#pragma once
// The text an error is shown with, in the window's box and on the command line alike.

#include <string>
#include <string_view>

// The message with a "." added when its last character sorts after "." (a letter, a digit, a
// quote mark does not). UTF-8 in and out: any character beyond ASCII sorts after ".".
std::string MessageText(std::string_view message);
