#pragma once
// The TLS options of the command line made into the transports' settings, once, at start.

#include <functional>
#include <optional>
#include <string>

#include "ProgramOptions.h"
#include "transport/TlsSettings.h"

// Reads the files the settings name: the CA file's certificates are trusted beside the system's
// store, and the client certificate is kept, its passphrase not known yet. Raises Exception
// naming the file when one cannot be used: not a regular file, too large, or a damaged block.
// Without either option the settings are empty.
TTlsSettings ReadTlsSettings(const ProgramSettings& settings);

// Asks the user for the passphrase of the client certificate `file`; none when they cancel.
// `refused`: the passphrase given last did not open it.
using PassphrasePrompt =
    std::function<std::optional<std::string>(const std::string& file, bool refused)>;

// Asks `ask` for the passphrase of the certificate read from `file` until one opens it; asks
// nothing when it needs none. Raises EAbort when the user gives none, and Exception naming the
// file when its key, opened, is not its certificate's.
void UnlockClientCertificate(TClientCertificate& certificate, const std::string& file,
                             const PassphrasePrompt& ask);
