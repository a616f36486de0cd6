// The CAs of POSIX systems: one file, Debian's.

#include "platform/SystemCertificates.h"

namespace platform {

std::string SystemCAFile() { return "/etc/ssl/certs/ca-certificates.crt"; }

std::string StoreCertificates() { return {}; }

}  // namespace platform
