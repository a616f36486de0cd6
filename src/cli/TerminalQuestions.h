#pragma once
// When userauth may ask the user something (a login, a passphrase): only on a terminal.

#include <string_view>

// True when standard input and standard error are both a terminal: a question written there can
// be answered by typing.
bool CanAskOnTerminal();

// The rule as a refusal to ask states it, after "and ".
inline constexpr std::string_view AsksOnlyOnTerminal =
    "userauth asks for one only when standard input and standard error are a terminal";
