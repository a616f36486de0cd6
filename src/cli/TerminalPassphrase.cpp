#include "TerminalPassphrase.h"

#include "Errors.h"
#include "platform/Console.h"

std::optional<std::string> AskPassphraseOnTerminal(const std::string& file, bool refused) {
  const std::string certificate = "The client certificate \"" + file + "\"";
  if (!IsTerminal(Stream::In) || !IsTerminal(Stream::Err))
    throw Exception(certificate +
                    " is locked by a passphrase, and userauth asks for one only when standard "
                    "input and standard error are a terminal");
  const std::string again = refused ? "That passphrase does not open it.\n" : "";
  return ReadTerminalLine(again + certificate + " is locked by a passphrase.\nPassphrase: ", false);
}
