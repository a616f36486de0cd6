#pragma once
// The certificates the operating system trusts for servers, for a CA bundle that must keep them
// beside the user's own CA file.

#include <string>

namespace platform {

// The file of CA certificates the system keeps, where it keeps them in one
// (Debian: /etc/ssl/certs/ca-certificates.crt); empty where it keeps a store instead.
std::string SystemCAFile();

// The certificates of the system's store of trusted CAs as PEM text: on Windows those of the
// ROOT stores of the user and of the machine. Empty where the system keeps a file instead.
std::string StoreCertificates();

}  // namespace platform
