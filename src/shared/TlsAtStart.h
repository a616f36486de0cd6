#pragma once
// The TLS options made ready before any call, as both programs start: the files read, the client
// certificate unlocked, and the reason written when that cannot be done.

#include <functional>
#include <string>

#include "TlsOptions.h"

// How ReadTlsAtStart ended.
enum class TlsStart { Ready, Failed, NoPassphrase };

// Writes a line of the program's own on its standard error, as that program writes its other
// messages there.
using ErrorWriter = std::function<void(const std::string& line)>;

// Reads the files the settings name and unlocks the client certificate with `ask` into `tls`.
// When a file cannot be used or `ask` raises Exception (Failed), or the user gives no passphrase
// (NoPassphrase), writes "<program>: <reason>\n" with `writeError`.
TlsStart ReadTlsAtStart(TTlsSettings& tls, const ProgramSettings& settings,
                        const PassphrasePrompt& ask, const std::string& program,
                        const ErrorWriter& writeError);
