#include "SettingRefusals.h"

#include "Authenticate.h"
#include "text/Utf8Text.h"
#include "wsdl/WsdlLocation.h"

// A blank location would be read as the file name "", and bytes that are not UTF-8 would go into
// the request as malformed XML.
std::string WsdlLocationRefusal(const std::string& location) {
  if (wsdl::TrimLocation(location).empty()) return "the WSDL location is empty";
  return {};
}

std::string TargetNamespaceRefusal(const std::string& ns) {
  if (!IsWellFormedUtf8(ns)) return "the target namespace is not UTF-8";
  if (!IsValidTargetNamespace(ns))
    return "the target namespace '" + ns + "' is not an absolute http URI ending in \"/\"";
  return {};
}

std::string CaFileRefusal(const std::string& name) {
  return name.empty() ? "the CA file name is empty" : "";
}

std::string ClientCertificateRefusal(const std::string& name) {
  return name.empty() ? "the client certificate file name is empty" : "";
}
