/*
 * Asks for a certificate's passphrase with echo off, naming the file in both the prompt and the
 * refusal.
 */
#include "TerminalPassphrase.h"

#include "Errors.h"
#include "TerminalQuestions.h"
#include "platform/Console.h"

std::optional<std::string> AskPassphraseOnTerminal(const std::string& file, bool refused) {
  const std::string certificate = "The client certificate \"" + file + "\"";
  if (!CanAskOnTerminal())
    throw Exception(certificate + " is locked by a passphrase, and " +
                    std::string(AsksOnlyOnTerminal));
  // On a repeat, the refusal comes first, on its own line.
  const std::string again = refused ? "That passphrase does not open it.\n" : "";
  return ReadTerminalLine(again + certificate + " is locked by a passphrase.\nPassphrase: ", false);
}
