#pragma once
// Certificates for the TLS tests, made by `openssl req` in a folder of the test's own.

#include <string>

// A new folder (NewServerFolder) holding a test CA: ca.pem and ca.key.
std::string MakeCADirectory(const std::string& prefix);

// An EC key NAME.key and certificate NAME.pem in `directory` for `host` (an IP address or a DNS
// name; empty: a CA's certificate, with no host), signed by SIGNER.pem and SIGNER.key there, or
// by itself when `signer` is empty.
// With `rsa`, the key is RSA (2048 bits).
void MakeCertificate(const std::string& directory, const std::string& name,
                     const std::string& host, const std::string& signer, bool rsa = false);
