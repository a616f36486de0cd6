// userauth: the UserAuth call of the window from the command line, for one AuthID or a batch.

#include <optional>

#include "Authenticate.h"
#include "Batch.h"
#include "Errors.h"
#include "TerminalPassphrase.h"
#include "TlsOptions.h"
#include "UserauthLine.h"
#include "platform/Console.h"

namespace {

// The files of the TLS options read and the client certificate opened, before any call; none,
// with the reason on standard error, when that cannot be done.
std::optional<TTlsSettings> ReadTls(const ProgramSettings& settings) {
  try {
    TTlsSettings tls = ReadTlsSettings(settings);
    UnlockClientCertificate(tls.ClientCertificate, settings.clientCertificate,
                            AskPassphraseOnTerminal);
    return tls;
  } catch (const EAbort&) {
    Write(Stream::Err, "userauth: no passphrase was given for the client certificate \"" +
                           settings.clientCertificate + "\"\n");
  } catch (const Exception& e) {
    Write(Stream::Err, "userauth: " + std::string(e.what()) + "\n");
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
  const UserauthLine line = ParseUserauthLine(ProgramArguments(argc, argv));
  switch (line.line.action) {
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
      Write(Stream::Out, line.line.message);
      return 0;
    case CommandLine::Action::Refuse:
      Write(Stream::Err, line.line.message);
      return 2;
    case CommandLine::Action::Run:
      break;
  }
  const std::optional<TTlsSettings> tls = ReadTls(line.line.settings);
  if (!tls) return 2;
  RegisterAuthenticateSoap(line.line.settings.targetNamespace);
  CatchInterrupt();
  Batch batch(line, *tls);
  return batch.Run();
}
