// userauth: the UserAuth call of the window from the command line, for one AuthID or a batch.

#include "Authenticate.h"
#include "Batch.h"
#include "TerminalPassphrase.h"
#include "TlsAtStart.h"
#include "UserauthLine.h"
#include "platform/Console.h"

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
  TTlsSettings tls;
  if (ReadTlsAtStart(tls, line.line.settings, AskPassphraseOnTerminal, "userauth",
                     [](const std::string& text) { Write(Stream::Err, text); }) != TlsStart::Ready)
    return 2;
  RegisterAuthenticateSoap(line.line.settings.targetNamespace);
  CatchInterrupt();
  Batch batch(line, tls);
  return batch.Run();
}
