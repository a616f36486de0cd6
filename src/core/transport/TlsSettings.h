#pragma once
// What a transport's TLS trusts, and what it shows a server that asks who the client is. A change
// opens a new session at the next send.

#include <string>

// A client certificate with its private key, as read from its file. Kept in memory only.
struct TClientCertificate {
  enum class Format { PEM, PKCS12 };
  std::string Bytes;  // the whole file; empty: no certificate is offered
  Format Kind = Format::PEM;
  std::string Passphrase;  // opens the key (PEM) or the whole file (PKCS#12); empty: none
  bool operator==(const TClientCertificate&) const = default;
};

struct TTlsSettings {
  // PEM certificates trusted for servers in place of the system's store; empty: that store.
  std::string CABundle;
  TClientCertificate ClientCertificate;
  bool operator==(const TTlsSettings&) const = default;
};
