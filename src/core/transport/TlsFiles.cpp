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
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>

#include "Errors.h"
#include "platform/FileSystem.h"
#include "platform/SystemCertificates.h"
#include "platform/Utf8Path.h"
#include "transport/ByteLimit.h"

namespace {

struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
using Bio = std::unique_ptr<BIO, BioFree>;
struct X509Free {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
using Certificate = std::unique_ptr<X509, X509Free>;
struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using PrivateKey = std::unique_ptr<EVP_PKEY, KeyFree>;

Bio MemoryBio(const std::string& bytes) {
  Bio bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
  if (!bio) throw Exception("Out of memory");
  return bio;
}

// "The CA file "NAME"", as every message about a file begins.
std::string TheFile(const std::string& what, const std::string& file) {
  return "The " + what + " \"" + file + "\"";
}

// The whole of the regular file `file`, refused by its size before it is read. A folder is
// named as one on every system (Windows only says that access is denied).
std::string ReadTlsFile(const std::string& what, const std::string& file) {
  try {
    return platform::ReadRegularFile(file, MaxTlsFileSize.bytes);
  } catch (const platform::FileTooLarge&) {
    throw Exception(TheFile(what, file) + " is larger than the limit of " +
                    LimitText(MaxTlsFileSize));
  } catch (const platform::FileError& e) {
    std::error_code unknown;
    const bool folder = std::filesystem::is_directory(platform::PathOf(file), unknown);
    throw Exception(TheFile(what, file) + " cannot be read: " +
                    (folder ? std::strerror(EISDIR) : e.what()));
  }
}

bool IsCertificateBlock(std::string_view name) {
  return name == PEM_STRING_X509 || name == PEM_STRING_X509_TRUSTED || name == PEM_STRING_X509_OLD;
}

// Whether the DER bytes of a certificate block hold a certificate.
bool HoldsCertificate(std::string_view name, const unsigned char* der, long length) {
  Certificate certificate(name == PEM_STRING_X509_TRUSTED ? d2i_X509_AUX(nullptr, &der, length)
                                                          : d2i_X509(nullptr, &der, length));
  return certificate != nullptr;
}

// Reads the next PEM block of `bio`; false at the end. Raises Exception naming the block's line
// in `pem` when it is damaged: its text or base64 broken, its end line missing, or a certificate
// block that holds no certificate. Counts the certificates in `certificates`.
bool ReadPemBlock(BIO* bio, const std::string& pem, const std::string& about, int& certificates) {
  char* data = nullptr;
  const long left = BIO_get_mem_data(bio, &data);
  const size_t at = pem.size() - static_cast<size_t>(left);
  char* name = nullptr;
  char* header = nullptr;
  unsigned char* der = nullptr;
  long length = 0;
  const bool parsed = PEM_read_bio(bio, &name, &header, &der, &length) == 1;
  const bool ended = !parsed && ERR_GET_REASON(ERR_peek_last_error()) == PEM_R_NO_START_LINE;
  ERR_clear_error();
  const bool certificate = parsed && IsCertificateBlock(name);
  const bool sound = parsed && (!certificate || HoldsCertificate(name, der, length));
  if (certificate) ++certificates;
  OPENSSL_free(name);
  OPENSSL_free(header);
  OPENSSL_free(der);
  if (ended) return false;
  if (sound) return true;
  const size_t begin = std::min(pem.find("-----BEGIN", at), pem.size());
  const auto line = 1 + std::count(pem.begin(), pem.begin() + static_cast<long>(begin), '\n');
  throw Exception(about + " holds a damaged PEM block at line " + std::to_string(line));
}

// How many certificates the PEM text holds; raises Exception when any block of it is damaged,
// as libcurl would refuse the whole file then.
int SoundCertificateCount(const std::string& pem, const std::string& about) {
  const Bio bio = MemoryBio(pem);
  int certificates = 0;
  while (ReadPemBlock(bio.get(), pem, about, certificates)) {
  }
  return certificates;
}

// Whether OpenSSL's reader of CA files, which libcurl gives a CA file to, takes all of `pem`: it
// also reads the keys and revocation lists a file may hold beside its certificates.
bool TakenAsCAFile(const std::string& pem) {
  STACK_OF(X509_INFO)* items = PEM_X509_INFO_read_bio(MemoryBio(pem).get(), nullptr, nullptr,
                                                      nullptr);
  sk_X509_INFO_pop_free(items, X509_INFO_free);
  ERR_clear_error();
  return items != nullptr;
}

// OpenSSL asks for the passphrase through this callback; `data` is the passphrase.
int GivePassphrase(char* buffer, int size, int, void* data) {
  const std::string& passphrase = *static_cast<const std::string*>(data);
  const int length = std::min(size, static_cast<int>(passphrase.size()));
  std::memcpy(buffer, passphrase.data(), static_cast<size_t>(length));
  return length;
}

// A client certificate's certificate and key as the TLS library takes them: the first
// certificate and the first private key of a PEM file, or what a PKCS#12 file holds.
struct KeyPair {
  bool opened = false;  // the passphrase opened the key (PEM) or the whole file (PKCS#12)
  Certificate certificate;
  PrivateKey key;
};

KeyPair PemPair(const std::string& pem, const std::string& passphrase) {
  KeyPair pair;
  pair.certificate.reset(PEM_read_bio_X509(MemoryBio(pem).get(), nullptr, nullptr, nullptr));
  std::string given = passphrase;
  pair.key.reset(PEM_read_bio_PrivateKey(MemoryBio(pem).get(), nullptr, GivePassphrase, &given));
  pair.opened = pair.key != nullptr;
  ERR_clear_error();
  return pair;
}

KeyPair Pkcs12Pair(const std::string& bytes, const std::string& passphrase) {
  KeyPair pair;
  PKCS12* p12 = d2i_PKCS12_bio(MemoryBio(bytes).get(), nullptr);
  EVP_PKEY* key = nullptr;
  X509* certificate = nullptr;
  pair.opened = p12 && PKCS12_parse(p12, passphrase.c_str(), &key, &certificate, nullptr);
  pair.certificate.reset(certificate);
  pair.key.reset(key);
  PKCS12_free(p12);
  ERR_clear_error();
  return pair;
}

KeyPair PairOf(const TClientCertificate& certificate, const std::string& passphrase) {
  return certificate.Kind == TClientCertificate::Format::PKCS12
             ? Pkcs12Pair(certificate.Bytes, passphrase)
             : PemPair(certificate.Bytes, passphrase);
}

bool IsPkcs12(const std::string& bytes) {
  PKCS12* p12 = d2i_PKCS12_bio(MemoryBio(bytes).get(), nullptr);
  PKCS12_free(p12);
  ERR_clear_error();
  return p12 != nullptr;
}

}  // namespace

std::string SystemCAStore() {
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  return info && info->cainfo ? info->cainfo : platform::SystemCAFile();
}

// libcurl names its TLS library first, or, built with several, the one in use without brackets.
bool TakesPkcs12Only() {
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  const std::string_view tls = info && info->ssl_version ? info->ssl_version : "";
  const std::size_t at = tls.find("Schannel");
  return at != std::string_view::npos && (at == 0 || tls[at - 1] != '(');
}

std::string StoreCertificates(const std::string& storeFile) {
  std::ifstream in(platform::PathOf(storeFile), std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  return in.bad() ? std::string() : text.str();
}

std::string TrustedBundle(const std::string& storeFile, const std::string& extraFile) {
  std::string bundle = StoreCertificates(storeFile);
  if (extraFile.empty()) return bundle;
  const std::string extra = ReadTlsFile("CA file", extraFile);
  const std::string about = TheFile("CA file", extraFile);
  if (SoundCertificateCount(extra, about) == 0) throw Exception(about + " holds no PEM certificate");
  if (!TakenAsCAFile(extra)) throw Exception(about + " holds a PEM block that cannot be read");
  if (!bundle.empty() && bundle.back() != '\n') bundle += '\n';
  return bundle + extra;
}

TClientCertificate ReadClientCertificate(const std::string& file) {
  TClientCertificate certificate;
  certificate.Bytes = ReadTlsFile("client certificate", file);
  if (IsPkcs12(certificate.Bytes)) {
    certificate.Kind = TClientCertificate::Format::PKCS12;
    return certificate;
  }
  const std::string about = TheFile("client certificate", file);
  if (TakesPkcs12Only())
    throw Exception(about + " is not PKCS#12 (.p12, .pfx), the only client certificate that "
                            "Schannel, the system's TLS library, takes");
  const bool hasKey = certificate.Bytes.find("PRIVATE KEY-----") != std::string::npos;
  if (SoundCertificateCount(certificate.Bytes, about) == 0 || !hasKey)
    throw Exception(about + " is neither PKCS#12 nor PEM with a certificate and its private key");
  return certificate;
}

bool OpensWith(const TClientCertificate& certificate, const std::string& passphrase) {
  return PairOf(certificate, passphrase).opened;
}

void CheckKeyFitsCertificate(const TClientCertificate& certificate, const std::string& file) {
  const KeyPair pair = PairOf(certificate, certificate.Passphrase);
  const std::string about = TheFile("client certificate", file);
  if (!pair.certificate || !pair.key)
    throw Exception(about + " is neither PKCS#12 nor PEM with a certificate and its private key");
  const bool fits = X509_check_private_key(pair.certificate.get(), pair.key.get()) == 1;
  ERR_clear_error();
  if (!fits) throw Exception(about + " holds a private key that is not its certificate's");
}
