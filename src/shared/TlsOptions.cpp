/*
 * Turns the file names in the settings into loaded certificates, then has the client certificate
 * opened as a separate step, since that may need the user.
 */
#include "TlsOptions.h"

#include "Errors.h"
#include "platform/SystemCertificates.h"
#include "transport/TlsFiles.h"

TTlsSettings ReadTlsSettings(const ProgramSettings& settings) {
  TTlsSettings tls;
  // A CA file adds to the system's CAs: its file, or on Windows its store.
  if (!settings.caFile.empty())
    tls.CABundle = platform::StoreCertificates() + TrustedBundle(SystemCAStore(), settings.caFile);
  if (!settings.clientCertificate.empty())
    tls.ClientCertificate = ReadClientCertificate(settings.clientCertificate);
  return tls;
}

void UnlockClientCertificate(TClientCertificate& certificate, const std::string& file,
                             const PassphrasePrompt& ask) {
  if (certificate.Bytes.empty()) return;
  // The first test uses the passphrase the certificate already holds, so `ask` runs only if that
  // fails. `refused` is false for the first question and true for each later one.
  for (bool refused = false; !OpensWith(certificate, certificate.Passphrase); refused = true) {
    std::optional<std::string> passphrase = ask(file, refused);
    if (!passphrase) throw EAbort();
    certificate.Passphrase = std::move(*passphrase);
  }
  CheckKeyFitsCertificate(certificate, file);
}
