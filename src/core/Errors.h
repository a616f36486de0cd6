#pragma once
// The error kinds of the client. Every failure is one of these exceptions; its message is what
// the user sees. Messages are UTF-8.

#include <stdexcept>
#include <string>

// The base kind ("plain error"): a message and nothing else.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// The silent abort: ends the operation and is never shown.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
};

// A text that is not the number it should be.
class EConvertError : public Exception {
  using Exception::Exception;
};

// A document that is not well-formed XML.
class EDOMParseError : public Exception {
  using Exception::Exception;
};

// An answer that is not a usable SOAP envelope.
class ESOAPDomConvertError : public Exception {
  using Exception::Exception;
};

// An element of a fault that does not hold a single text.
class EXMLDocError : public Exception {
  using Exception::Exception;
};

// A failure of the HTTP exchange or of finding the service's address.
class ESOAPHTTPException : public Exception {
 public:
  explicit ESOAPHTTPException(const std::string& message, int statusCode = 0)
      : Exception(message), statusCode_(statusCode) {}
  int StatusCode() const { return statusCode_; }

 private:
  int statusCode_;
};

// A SOAP fault, or a mandatory header entry the client does not understand.
class ERemotableException : public Exception {
 public:
  explicit ERemotableException(const std::string& message, std::string faultCode = {},
                               std::string faultActor = {}, std::string faultDetail = {})
      : Exception(message),
        FaultActor(std::move(faultActor)),
        FaultCode(std::move(faultCode)),
        FaultDetail(std::move(faultDetail)) {}

  std::string FaultActor;
  std::string FaultCode;
  std::string FaultDetail;  // the markup of the whole detail element
};
