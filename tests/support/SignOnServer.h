#pragma once
// Windows sign-on at real servers (tests/support/signon_server.py): a private Kerberos realm
// TEST.LOOP on loopback and Apache httpd with mod_auth_gssapi, Kerberos and NTLM (gss-ntlmssp),
// each run in the foreground in a folder of its own and stopped by its pid with the object.
// Sites: "nego" offers Negotiate and NTLM (IIS's default), "krb" Negotiate alone, "ntlm" NTLM
// alone, "deny" Negotiate alone and lets no user of the realm in. The realm's user is alice, password alicepw; the NTLM user is TESTDOM\bob, password
// bobpw.

#include <string>

#include "ServerProcess.h"

class SignOnServer {
 public:
  // Points this process's Kerberos library at the realm. Under Wine, whose Kerberos library
  // reads its environment only when Wine starts, the realm's files are written where
  // KRB5_CONFIG and KRB5CCNAME name them (scripts/windows/test.sh sets both).
  SignOnServer();

  // "http://localhost:<port>/<site>/" followed by `object`; the service's Kerberos name is
  // HTTP/localhost.
  std::string Url(const std::string& site, const std::string& object = "") const;
  // Gives the user alice's ticket, or takes it away.
  void UseTicket(bool ticket) const;

 private:
  std::string folder_;
  ServerProcess process_;
};
