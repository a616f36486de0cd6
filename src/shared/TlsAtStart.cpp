/*
 * Runs the two steps of TLS start-up, reading the files and then unlocking the certificate, and
 * turns an exception from either into one error line and a TlsStart value.
 */
#include "TlsAtStart.h"

#include "Errors.h"

TlsStart ReadTlsAtStart(TTlsSettings& tls, const ProgramSettings& settings,
                        const PassphrasePrompt& ask, const std::string& program,
                        const ErrorWriter& writeError) {
  const auto complain = [&](const std::string& reason) {
    writeError(program + ": " + reason + "\n");
  };
  try {
    // A failure while reading leaves `tls` as it was; one while unlocking leaves it holding what
    // was read.
    tls = ReadTlsSettings(settings);
    UnlockClientCertificate(tls.ClientCertificate, settings.clientCertificate, ask);
    return TlsStart::Ready;
  } catch (const EAbort&) {
    complain("no passphrase was given for the client certificate \"" + settings.clientCertificate +
             "\"");
    return TlsStart::NoPassphrase;
  } catch (const Exception& e) {
    complain(e.what());
    return TlsStart::Failed;
  }
}
