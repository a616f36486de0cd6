// The system's trusted CAs as the CA bundle takes them: a file on Debian, the ROOT stores on
// Windows, each certificate a PEM block that OpenSSL reads.

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/pem.h>

#include <filesystem>
#include <string>

#include "platform/SystemCertificates.h"

namespace {

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// How many certificates OpenSSL reads from the PEM text, up to the first it cannot (Wine's store
// holds a few that OpenSSL 3 refuses).
int ReadableCertificates(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  int count = 0;
  while (X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
    X509_free(certificate);
    ++count;
  }
  BIO_free(bio);
  ERR_clear_error();
  return count;
}

}  // namespace

TEST(SystemCertificates, AreTheFileOrTheStoreNeverBoth) {
  const std::string file = platform::SystemCAFile();
  const std::string store = platform::StoreCertificates();
#ifdef _WIN32
  // Every Windows (and Wine, which fills its store from the host's CAs) trusts some roots.
  EXPECT_TRUE(file.empty()) << file;
  const int blocks = Occurrences(store, "-----BEGIN CERTIFICATE-----");
  EXPECT_GT(blocks, 0);
  EXPECT_EQ(Occurrences(store, "-----END CERTIFICATE-----"), blocks);
  EXPECT_GT(ReadableCertificates(store), 0);
#else
  EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
  EXPECT_EQ(store, "");
#endif
}
