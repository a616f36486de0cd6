#pragma once
// Windows sign-on at real servers (tests/support/signon_server.py): a private Kerberos realm
// TEST.LOOP on loopback and Apache httpd with mod_auth_gssapi, Kerberos and NTLM (gss-ntlmssp),
// each run in the foreground in a folder of its own and stopped by its pid with the object.
// Sites: "nego" offers Negotiate and NTLM (IIS's default), "krb" Negotiate alone, "ntlm" NTLM
// alone. The realm's user alice has a ticket in TicketCache(); the NTLM user is TESTDOM\bob,
// password bobpw.

#include <string>

#include "ServerProcess.h"

class SignOnServer {
 public:
  SignOnServer();

  // "http://localhost:<port>/<site>/" followed by `object`; the service's Kerberos name is
  // HTTP/localhost.
  std::string Url(const std::string& site, const std::string& object = "") const;
  // The client's Kerberos configuration (KRB5_CONFIG), and a ticket cache holding alice's
  // ticket (KRB5CCNAME).
  std::string Krb5Config() const { return folder_ + "/krb5.conf"; }
  std::string TicketCache() const { return "FILE:" + folder_ + "/ticket.cc"; }
  // A ticket cache that holds nothing.
  std::string EmptyCache() const { return "FILE:" + folder_ + "/none.cc"; }

 private:
  std::string folder_;
  ServerProcess process_;
};
