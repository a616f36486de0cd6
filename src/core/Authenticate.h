#pragma once
// The contract of the Authenticate service: its interface (soap/AuthenticateSoap.h), its
// registrations and the settings of its proxy.

#include <optional>
#include <string>
#include <string_view>

#include "soap/AuthenticateSoap.h"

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
