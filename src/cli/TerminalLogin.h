#pragma once
// userauth's interactive error handler: a login asked for on the terminal, once per server.

#include <functional>
#include <map>
#include <set>
#include <string>

#include "transport/InteractiveErrorHandler.h"

class TerminalLogin {
 public:
  // `canAsk`: standard input and standard error are a terminal. `beforeAsking` runs before a
  // question is written (it clears the progress line).
  TerminalLogin(bool canAsk, std::function<void()> beforeAsking)
      : canAsk_(canAsk), beforeAsking_(std::move(beforeAsking)) {}

  // For a challenge: the login already given for that server, or one asked for now (again when
  // the last was refused); SendAgain with it. Without a terminal, or when none is given, the
  // call fails with an ESOAPHTTPException saying a login is needed; Ctrl-C while asking
  // cancels. Every other outcome goes on. Logins stay in memory for the run only.
  THandlerAnswer Handle(const THandlerContext& context);

 private:
  struct Login {
    std::string userName;
    std::string password;
  };

  // Asks on the terminal for a login to `challenger` and, given one, keeps and offers it.
  THandlerAnswer Ask(const THandlerContext& context, const std::string& challenger);

  bool canAsk_;
  std::function<void()> beforeAsking_;
  std::map<std::string, Login> logins_;  // by challenger, "server HOST:PORT" or "proxy ..."
  std::set<std::string> declined_;       // challengers for which no login was given
};
