#pragma once
// The transport's interface, as the proxy drives it once per call.

#include <istream>
#include <string>

class IWebNode {
 public:
  virtual ~IWebNode() = default;

  // Takes the call's SOAP action and the service address (without closing an open session)
  // and chooses the plain SOAP binding.
  virtual void PrepareCall(const std::string& soapAction, const std::string& address) = 0;

  // Posts the whole request stream, read from its beginning, and appends the answer's body
  // to `response`.
  virtual void ExchangeRequest(std::istream& request, std::string& response) = 0;

  // The MIME boundary of the last answer; empty unless it was multipart/related.
  virtual std::string MimeBoundary() const = 0;
};
