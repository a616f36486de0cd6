#pragma once
// The interface of the Authenticate service, as the proxy serves it: one operation, one result
// record.

#include <memory>
#include <string>
#include <string_view>

// Base of the records that travel in SOAP messages.
class TRemotable {
 public:
  virtual ~TRemotable() = default;
};

// The answer of UserAuth. Texts are UTF-16, as the service's strings are.
class ResultInfo : public TRemotable {
 public:
  std::u16string Code;
  std::u16string CardType;
  std::u16string UserName;
  std::u16string UserID;
};

inline constexpr std::string_view IID_AuthenticateSoap = "{242C1E7F-335D-39F8-ACF4-5C926E9AB5BC}";

// The service interface. UserAuth returns no record (null) when the answer carries no result.
class AuthenticateSoap {
 public:
  virtual ~AuthenticateSoap() = default;
  virtual std::unique_ptr<ResultInfo> UserAuth(const std::u16string& AuthID) = 0;
};
