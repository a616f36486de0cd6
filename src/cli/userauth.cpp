// userauth: the UserAuth call of the window from the command line, for one AuthID or a batch.

#include "Authenticate.h"
#include "Batch.h"
#include "TerminalPassphrase.h"
#include "TlsAtStart.h"
#include "UserauthLine.h"
#include "platform/Console.h"

namespace {

void SayOnError(const std::string& text) { Write(Stream::Err, "userauth: " + text + "\n"); }

// The run once the line is read: the TLS files, then the batch.
int Start(const UserauthLine& line, const ClosedStreams& closed) {
  if (closed.in && line.authIds.empty()) {
    SayOnError("standard input is closed: give the AuthIDs as arguments, or one a line on it");
    return 2;
  }
  CatchInterrupt();  // from here, Ctrl-C at a prompt restores the terminal and ends with 130
  TTlsSettings tls;
  switch (ReadTlsAtStart(tls, line.line.settings, AskPassphraseOnTerminal, "userauth",
                         [](const std::string& text) { Write(Stream::Err, text); })) {
    case TlsStart::Ready:
      break;
    case TlsStart::Failed:
      return 2;
    case TlsStart::NoPassphrase:
      return Interrupted() ? 130 : 1;  // as the window's Cancel
  }
  RegisterAuthenticateSoap(line.line.settings.targetNamespace);
  Batch batch(line, tls);
  return batch.Run();
}

}  // namespace

int main(int argc, char* argv[]) {
  const ClosedStreams closed = OccupyClosedStreams();  // before anything opens a file or socket
  const UserauthLine line = ParseUserauthLine(ProgramArguments(argc, argv));
  if (line.line.action == CommandLine::Action::Refuse) {
    Write(Stream::Err, line.line.message);
    return 2;
  }
  if (closed.out) {  // every record would be lost
    SayOnError("cannot write to standard output: it is closed");
    return 1;
  }
  if (line.line.action != CommandLine::Action::Run) {  // --help, --version
    try {
      Write(Stream::Out, line.line.message);
      return 0;
    } catch (const StreamError& error) {
      SayOnError(error.what());
      return 1;
    }
  }
  return Start(line, closed);
}
