#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The Authenticate ASP.NET service hosted by scripts/demo-service.sh on a free loopback port,
// as a GoogleTest environment: started before the first test of the program, stopped after the
// last one. Register it once per test program at namespace scope:
//
//   AspNetPeer* const peer = AspNetPeer::Register();
//
// Start-up takes about 2 s (Mono compiles the .asmx) and is bounded; if it fails, the servers'
// logs are shown and the test program ends at once with a failure.
class AspNetPeer : public ::testing::Environment {
 public:
  static AspNetPeer* Register();

  // "http://127.0.0.1:PORT/Authenticate.asmx?wsdl"
  const std::string& WsdlUrl() const { return wsdl_url_; }
  // "http://127.0.0.1:PORT/Authenticate.asmx", the address the WSDL publishes.
  std::string ServiceUrl() const;

  // The requests the server has answered so far, one line each:
  // "<connection number> <method> <path and query> <status> "<user agent>"".
  std::vector<std::string> AccessLog() const;

  // The lines of AccessLog for the client's own requests (user agent "Desktop SOAP 1.2", not
  // the launcher's readiness check) whose method is `method`. The server writes a line once it
  // has sent the answer, so the client may be quicker: waits (5 s at most) until there are
  // `atLeast`.
  std::vector<std::string> ClientRequests(std::string_view method, size_t atLeast = 0) const;

  // The connection number of an AccessLog line.
  static std::string ConnectionOf(const std::string& line);

  void SetUp() override;
  void TearDown() override;

 private:
  AspNetPeer() = default;
  void Stop();

  std::filesystem::path state_dir_;
  std::string wsdl_url_;
};
