#pragma once
// Namespace URIs fixed by the SOAP 1.1 and XML Schema (2001) standards.

#include <string_view>

inline constexpr std::string_view SoapEnvelopeNamespace =
    "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr std::string_view XmlSchemaNamespace = "http://www.w3.org/2001/XMLSchema";
inline constexpr std::string_view XmlSchemaInstanceNamespace =
    "http://www.w3.org/2001/XMLSchema-instance";
