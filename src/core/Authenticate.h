#pragma once
// The contract of the Authenticate service: one interface, one operation, one result record.

#include <memory>
#include <optional>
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

// Compiled-in defaults of the settings.
inline constexpr std::string_view DefaultTargetNamespace = "http://tempuri.org/";
inline constexpr std::string_view DefaultWSDLLocation = "http://localhost/Authenticate.asmx?wsdl";

// True for an absolute http URI that ends in "/", the form a target namespace must have.
bool IsValidTargetNamespace(std::string_view uri);

// Puts the registrations of AuthenticateSoap and ResultInfo in place. Runs once at start-up,
// before the window exists. Without a namespace the default one is registered, and the WSDL
// document's namespace for the operation's input element is used before it.
void RegisterAuthenticateSoap(const std::optional<std::string>& targetNamespace = std::nullopt);

class THTTPRIO;

// Gives the proxy the settings of the Authenticate service: WSDLLocation first, then Service
// and Port, then the transport's and the converter's settings.
void ConfigureAuthenticateProxy(THTTPRIO& rio, const std::string& wsdlLocation);
