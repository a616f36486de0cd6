#pragma once
// Reading the files behind the TLS settings, and checking them as the TLS library will use
// them. Failures raise Exception with a message that names the file and what is wrong with it.

#include <string>

#include "transport/ByteLimit.h"
#include "transport/TlsSettings.h"

// 4 MiB: a CA file or a client certificate is a few kB (the whole Debian store is 0.2 MiB); a
// larger file is refused by its size, before it is read.
inline constexpr ByteLimit MaxTlsFileSize{std::uint64_t{4} << 20};

// The CA file libcurl was built to trust (on Debian /etc/ssl/certs/ca-certificates.crt); empty
// on Windows, whose CAs are in its certificate store.
std::string SystemCAStore();

// The PEM certificates of the store; none when it cannot be read.
std::string StoreCertificates(const std::string& storeFile);

// The certificates of the store (StoreCertificates) followed by those of `extraFile`, a regular
// file of at most MaxTlsFileSize that must hold at least one PEM certificate and no damaged PEM
// block. An empty `extraFile` adds none.
std::string TrustedBundle(const std::string& storeFile, const std::string& extraFile);

// Whether the TLS library libcurl uses takes a client certificate as PKCS#12 only (Windows'
// Schannel reads no PEM certificate or key).
bool TakesPkcs12Only();

// The certificate and key of `file`, a regular file of at most MaxTlsFileSize: PEM (the
// certificate and its private key in one file, no block of it damaged), where the TLS library
// reads PEM (TakesPkcs12Only), or PKCS#12. Its passphrase is not known yet.
TClientCertificate ReadClientCertificate(const std::string& file);

// Whether `passphrase` opens the certificate's key; a key without a passphrase opens with any.
bool OpensWith(const TClientCertificate& certificate, const std::string& passphrase);

// Once its passphrase is known: raises Exception naming `file` when the certificate has no key,
// or its key is not the key of its certificate (the first certificate of a PEM file).
void CheckKeyFitsCertificate(const TClientCertificate& certificate, const std::string& file);
