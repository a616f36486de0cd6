#pragma once
// userauth's interactive error handler: a login asked for on the terminal. A login given is kept
// by the transports' shared store (by origin and realm), which answers the next challenge itself.

#include <functional>
#include <set>
#include <string>

#include "transport/InteractiveErrorHandler.h"

class TerminalLogin {
 public:
  // `canAsk`: CanAskOnTerminal() as the run starts. `beforeAsking` runs before a question is
  // written (it clears the progress line).
  TerminalLogin(bool canAsk, std::function<void()> beforeAsking)
      : canAsk_(canAsk), beforeAsking_(std::move(beforeAsking)) {}

  // For a challenge the shared store could not answer: a login asked for now (again when the last
  // was refused); SendAgain with it. Without a terminal, or when none is given, the call fails
  // with an ESOAPHTTPException saying a login is needed; Ctrl-C while asking cancels. Every other
  // outcome goes on.
  THandlerAnswer Handle(const THandlerContext& context);

 private:
  // Asks on the terminal for a login to `challenger` and, given one, offers it.
  THandlerAnswer Ask(const THandlerContext& context, const std::string& challenger);

  bool canAsk_;
  std::function<void()> beforeAsking_;
  std::set<std::string> declined_;  // given no login: "server HOST:PORT" or "proxy HOST:PORT"
};
