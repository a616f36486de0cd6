#pragma once
// What the transport tests share: loopback traffic kept away from any proxy of the machine,
// and one-line helpers for a POST and a fetch.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>
#include <string>

#include "LoopbackServer.h"
#include "transport/THTTPReqResp.h"

inline const std::string TestAction = "http://tempuri.org/UserAuth";

class TransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(name);
  }

  // Posts `body` to `url` with TestAction and returns the answer's body.
  std::string Post(const std::string& url, const std::string& body) {
    transport.PrepareCall(TestAction, url);
    std::istringstream request(body);
    std::string response;
    transport.ExchangeRequest(request, response);
    return response;
  }

  THTTPReqResp transport;
};
