#pragma once
// Reading the files behind the TLS settings. Failures raise Exception with a message that names
// the file and what is wrong with it.

#include <string>

#include "transport/TlsSettings.h"

// The CA file libcurl was built to trust (on Debian /etc/ssl/certs/ca-certificates.crt); empty
// on Windows, whose CAs are in its certificate store.
std::string SystemCAStore();

// The certificates of the store file (none when it cannot be read) followed by those of
// `extraFile`, which must hold at least one PEM certificate. An empty `extraFile` adds none.
std::string TrustedBundle(const std::string& storeFile, const std::string& extraFile);

// The certificate and key of `file`: PEM (the certificate and its private key in one file) or
// PKCS#12. Its passphrase is not known yet.
TClientCertificate ReadClientCertificate(const std::string& file);

// Whether `passphrase` opens the certificate's key; a key without a passphrase opens with any.
bool OpensWith(const TClientCertificate& certificate, const std::string& passphrase);
