/*
 * Runs the sign-on servers as one process over a new folder and switches the user's Kerberos
 * ticket on and off. The folder comes before the process that is given it, and the constructor
 * finishes by taking the ticket away, so a test starts without one. Under Wine a switch runs kinit
 * or kdestroy; elsewhere it sets an environment variable.
 */
#include "SignOnServer.h"

#include <cstdlib>
#include <vector>

#include "Environment.h"
#include "UnderWine.h"

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::vector<std::string> Arguments(const std::string& folder) {
  std::vector<std::string> arguments{"python3", AUTHTEST_SUPPORT_DIR "/signon_server.py", folder,
                                     "240"};
  if (!UnderWine()) return arguments;
  std::string cache = Variable("KRB5CCNAME");
  // "FILE:/tmp/cc" becomes "/tmp/cc"; a value without the prefix is passed on unchanged.
  if (cache.starts_with("FILE:")) cache.erase(0, 5);
  arguments.push_back(Variable("KRB5_CONFIG"));
  arguments.push_back(cache);
  return arguments;
}

}  // namespace

SignOnServer::SignOnServer()
    : folder_(NewServerFolder("signon")),
      process_(Arguments(folder_), "the sign-on servers (krb5kdc, apache2)") {
  if (!UnderWine()) SetEnvironment("KRB5_CONFIG", (folder_ + "/krb5.conf").c_str());
  UseTicket(false);
}

std::string SignOnServer::Url(const std::string& site, const std::string& object) const {
  return "http://localhost:" + std::to_string(process_.Port()) + "/" + site + "/" + object;
}

void SignOnServer::UseTicket(bool ticket) const {
  if (UnderWine()) {
    // The trailing "true" hides a failing kdestroy, for which RunToEnd would otherwise throw.
    if (ticket)
      RunToEnd({"kinit", "-k", "-t", folder_ + "/alice.keytab", "alice"});
    else
      RunToEnd({"sh", "-c", "kdestroy 2>/dev/null; true"});
    return;
  }
  SetEnvironment("KRB5CCNAME", ("FILE:" + folder_ + (ticket ? "/ticket.cc" : "/none.cc")).c_str());
}
