#pragma once
// Whole calls through the proxy, configured as the program configures it, with the service's
// WSDL document read from a file that names the test's server.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Authenticate.h"
#include "LoopbackServer.h"
#include "SoapAnswers.h"
#include "soap/THTTPRIO.h"

inline const std::string SoapAction = "http://tempuri.org/UserAuth";

// The service's own WSDL document with `base` (as "http://host:port/") in place of its
// addresses' "http://localhost/".
inline std::string PublishedWsdl(const std::string& base) {
  std::ifstream in(std::string(AUTH_SOURCE_DIR) + "/tests/wsdl/fixtures/aspnet.wsdl",
                   std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), {}};
  for (std::size_t at; (at = text.find("http://localhost/")) != std::string::npos;)
    text.replace(at, 17, base);
  return text;
}

class ProxyCall : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterAuthenticateSoap("http://tempuri.org/"); }

  void SetUp() override {
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(name);
  }
  void TearDown() override {
    if (!wsdlFile_.empty()) std::filesystem::remove(wsdlFile_);
  }

  // A proxy whose WSDL file holds `document`.
  THTTPRIO& Proxy(const std::string& document) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    wsdlFile_ = std::filesystem::path(::testing::TempDir()) /
                (std::string(test->name()) + "-" + std::to_string(getpid()) + ".wsdl");
    std::ofstream(wsdlFile_, std::ios::binary) << document;
    rio_ = std::make_unique<THTTPRIO>();
    ConfigureAuthenticateProxy(*rio_, wsdlFile_.string());
    return *rio_;
  }

  std::unique_ptr<ResultInfo> Call(const std::u16string& authId = u"110") {
    return rio_->QueryInterface(IID_AuthenticateSoap).UserAuth(authId);
  }

  // The message of the error the next call raises, or "no error".
  std::string Failure(const std::u16string& authId = u"110") {
    try {
      Call(authId);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "no error";
  }

  std::filesystem::path wsdlFile_;
  std::unique_ptr<THTTPRIO> rio_;
};
