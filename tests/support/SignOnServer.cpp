#include "SignOnServer.h"

SignOnServer::SignOnServer()
    : folder_(NewServerFolder("signon")),
      process_({"python3", AUTHTEST_SUPPORT_DIR "/signon_server.py", folder_, "240"},
               "the sign-on servers (krb5kdc, apache2)") {}

std::string SignOnServer::Url(const std::string& site, const std::string& object) const {
  return "http://localhost:" + std::to_string(process_.Port()) + "/" + site + "/" + object;
}
