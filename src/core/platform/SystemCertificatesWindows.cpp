// The CAs of Windows: its certificate stores, there being no file. Only the ROOT stores are
// read, as Windows trusts only those as anchors; the intermediates of the CA stores are found by
// Schannel itself while it builds a chain.

#include <windows.h>

#include <wincrypt.h>

#include "platform/SystemCertificates.h"

namespace platform {

namespace {

// One certificate as a PEM block.
std::string Pem(const CERT_CONTEXT& certificate) {
  DWORD size = 0;
  const DWORD flags = CRYPT_STRING_BASE64HEADER;
  if (!CryptBinaryToStringA(certificate.pbCertEncoded, certificate.cbCertEncoded, flags, nullptr,
                            &size))
    return {};
  std::string text(size, '\0');
  if (!CryptBinaryToStringA(certificate.pbCertEncoded, certificate.cbCertEncoded, flags,
                            text.data(), &size))
    return {};
  text.resize(size);
  return text;
}

}  // namespace

std::string SystemCAFile() { return {}; }

std::string StoreCertificates() {
  std::string pem;
  for (const DWORD location : {CERT_SYSTEM_STORE_CURRENT_USER, CERT_SYSTEM_STORE_LOCAL_MACHINE}) {
    HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0,
                                     location | CERT_STORE_READONLY_FLAG |
                                         CERT_STORE_OPEN_EXISTING_FLAG,
                                     L"ROOT");
    if (!store) continue;
    const CERT_CONTEXT* certificate = nullptr;
    while ((certificate = CertEnumCertificatesInStore(store, certificate)))
      pem += Pem(*certificate);
    CertCloseStore(store, 0);
  }
  return pem;
}

}  // namespace platform
