#include "transport/TlsFiles.h"

#include <curl/curl.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "Errors.h"
#include "platform/SystemCertificates.h"
#include "platform/Utf8Path.h"

namespace {

struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
using Bio = std::unique_ptr<BIO, BioFree>;

Bio MemoryBio(const std::string& bytes) {
  Bio bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
  if (!bio) throw Exception("Out of memory");
  return bio;
}

// The whole file; nothing when it cannot be read, with errno telling why.
bool ReadFile(const std::string& file, std::string& bytes) {
  errno = 0;
  std::ifstream in(platform::PathOf(file), std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  bytes = text.str();
  return !in.bad();
}

std::string Unreadable(const std::string& what, const std::string& file) {
  return "The " + what + " \"" + file + "\" cannot be read: " +
         (errno ? std::strerror(errno) : "read error");
}

// How many PEM certificates the bytes hold, up to the first that does not parse.
int CertificateCount(const std::string& pem) {
  const Bio bio = MemoryBio(pem);
  int count = 0;
  while (X509* certificate = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
    X509_free(certificate);
    ++count;
  }
  ERR_clear_error();
  return count;
}

// OpenSSL asks for the passphrase through this callback; `data` is the passphrase.
int GivePassphrase(char* buffer, int size, int, void* data) {
  const std::string& passphrase = *static_cast<const std::string*>(data);
  const int length = std::min(size, static_cast<int>(passphrase.size()));
  std::memcpy(buffer, passphrase.data(), static_cast<size_t>(length));
  return length;
}

bool PemKeyOpensWith(const std::string& pem, const std::string& passphrase) {
  const Bio bio = MemoryBio(pem);
  std::string given = passphrase;
  EVP_PKEY* key = PEM_read_bio_PrivateKey(bio.get(), nullptr, GivePassphrase, &given);
  EVP_PKEY_free(key);
  ERR_clear_error();
  return key != nullptr;
}

bool Pkcs12OpensWith(const std::string& bytes, const std::string& passphrase) {
  const Bio bio = MemoryBio(bytes);
  PKCS12* p12 = d2i_PKCS12_bio(bio.get(), nullptr);
  EVP_PKEY* key = nullptr;
  X509* certificate = nullptr;
  const bool opened = p12 && PKCS12_parse(p12, passphrase.c_str(), &key, &certificate, nullptr);
  EVP_PKEY_free(key);
  X509_free(certificate);
  PKCS12_free(p12);
  ERR_clear_error();
  return opened;
}

bool IsPkcs12(const std::string& bytes) {
  const Bio bio = MemoryBio(bytes);
  PKCS12* p12 = d2i_PKCS12_bio(bio.get(), nullptr);
  PKCS12_free(p12);
  ERR_clear_error();
  return p12 != nullptr;
}

}  // namespace

std::string SystemCAStore() {
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  return info && info->cainfo ? info->cainfo : platform::SystemCAFile();
}

std::string TrustedBundle(const std::string& storeFile, const std::string& extraFile) {
  std::string bundle;
  if (!ReadFile(storeFile, bundle)) bundle.clear();
  if (extraFile.empty()) return bundle;
  std::string extra;
  if (!ReadFile(extraFile, extra)) throw Exception(Unreadable("CA file", extraFile));
  if (CertificateCount(extra) == 0)
    throw Exception("The CA file \"" + extraFile + "\" holds no PEM certificate");
  if (!bundle.empty() && bundle.back() != '\n') bundle += '\n';
  return bundle + extra;
}

TClientCertificate ReadClientCertificate(const std::string& file) {
  TClientCertificate certificate;
  if (!ReadFile(file, certificate.Bytes))
    throw Exception(Unreadable("client certificate", file));
  if (IsPkcs12(certificate.Bytes)) {
    certificate.Kind = TClientCertificate::Format::PKCS12;
    return certificate;
  }
  const bool hasKey = certificate.Bytes.find("PRIVATE KEY-----") != std::string::npos;
  if (CertificateCount(certificate.Bytes) == 0 || !hasKey)
    throw Exception("The client certificate \"" + file +
                    "\" is neither PKCS#12 nor PEM with a certificate and its private key");
  return certificate;
}

bool OpensWith(const TClientCertificate& certificate, const std::string& passphrase) {
  return certificate.Kind == TClientCertificate::Format::PKCS12
             ? Pkcs12OpensWith(certificate.Bytes, passphrase)
             : PemKeyOpensWith(certificate.Bytes, passphrase);
}
