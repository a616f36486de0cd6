/*
 * Answers a server's or proxy's demand for a login by asking on the terminal. Handle lets other
 * responses pass and raises an error where asking is impossible or was already declined; otherwise
 * Ask puts the questions and either hands over the credentials for another try, cancels, or
 * remembers the refusal.
 */
#include "TerminalLogin.h"

#include "Errors.h"
#include "TerminalQuestions.h"
#include "platform/Console.h"

namespace {

std::string ChallengerOf(const THandlerContext& context) {
  // This text is also the key in declined_, so declining for a proxy does not decline for a server
  // of the same name. The realm is not part of it.
  return (context.Proxy ? "proxy " : "server ") + context.Server;
}

// "The server 127.0.0.1:8080 asks for a login (realm "Staff")"
std::string Demand(const THandlerContext& context, const std::string& challenger) {
  std::string demand = "The " + challenger + " asks for a login";
  if (!context.Realm.empty()) demand += " (realm \"" + context.Realm + "\")";
  return demand;
}

[[noreturn]] void RaiseLoginNeeded(const THandlerContext& context, const std::string& challenger,
                                   std::string_view why) {
  throw ESOAPHTTPException(Demand(context, challenger) + ", " + std::string(why),
                           static_cast<int>(context.StatusCode));
}

}  // namespace

THandlerAnswer TerminalLogin::Handle(const THandlerContext& context) {
  if (!context.Challenged) return THandlerAnswer::GoOn;
  const std::string challenger = ChallengerOf(context);
  if (!canAsk_) RaiseLoginNeeded(context, challenger, "and " + std::string(AsksOnlyOnTerminal));
  if (declined_.contains(challenger)) RaiseLoginNeeded(context, challenger, "and none was given");
  return Ask(context, challenger);
}

THandlerAnswer TerminalLogin::Ask(const THandlerContext& context, const std::string& challenger) {
  beforeAsking_();
  std::string question = Demand(context, challenger) + ".\n";
  if (context.Refused) question += "The login given was refused.\n";
  if (!context.Encrypted) question += "The connection is not encrypted.\n";
  const std::optional<std::string> userName = ReadTerminalLine(question + "User name: ", true);
  std::optional<std::string> password;
  if (userName) {
    password = ReadTerminalLine("Password: ", false);
  } else {
    Write(Stream::Err, "\n");
  }
  // Checked before the missing password, so that Ctrl-C cancels and is not remembered as
  // declining.
  if (Interrupted()) return THandlerAnswer::Cancelled;
  // A missing user name ends here too, as no password was then read; past this point both hold
  // values. An empty password that was entered still counts as given.
  if (!password) {
    declined_.insert(challenger);
    RaiseLoginNeeded(context, challenger, "and none was given");
  }
  context.SetCredentials(*userName, *password);
  return THandlerAnswer::SendAgain;
}
