#include "TlsAtStart.h"

#include <cstdio>

#include "Errors.h"

TlsStart ReadTlsAtStart(TTlsSettings& tls, const ProgramSettings& settings,
                        const PassphrasePrompt& ask, const std::string& program,
                        const ErrorWriter& writeError) {
  const auto complain = [&](const std::string& reason) {
    const std::string line = program + ": " + reason + "\n";
    if (writeError)
      writeError(line);
    else
      std::fputs(line.c_str(), stderr);
  };
  try {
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
