#pragma once
// userauth's prompt for the passphrase of a locked client certificate: on the terminal.

#include <optional>
#include <string>

// Asks on the terminal without echo; none at the end of input or after Ctrl-C. Without a
// terminal on standard input and standard error it raises Exception saying so.
std::optional<std::string> AskPassphraseOnTerminal(const std::string& file, bool refused);
