/*
 * Describes the Authenticate service to the SOAP layer. Registration puts the interface and its
 * result type in the registries under one namespace, and the proxy setup names the service and
 * port to call and sets the transport and converter options.
 */
#include "Authenticate.h"

#include "soap/InvokeRegistry.h"
#include "soap/THTTPRIO.h"
#include "text/AsciiText.h"

bool IsValidTargetNamespace(std::string_view uri) {
  constexpr std::string_view scheme = "http://";
  if (uri.size() <= scheme.size() || uri.back() != '/') return false;
  if (!StartsWithIgnoringAsciiCase(uri, scheme)) return false;
  const std::string_view rest = uri.substr(scheme.size());
  if (rest.front() == '/') return false;  // no host
  // The cast keeps bytes from 0x80 up from counting as negative, and so as control characters,
  // where char is signed.
  for (char c : uri)
    if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '<' || c == '>') return false;
  return true;
}

void RegisterAuthenticateSoap(const std::optional<std::string>& givenNamespace) {
  const std::string targetNamespace = givenNamespace.value_or(std::string(DefaultTargetNamespace));
  InterfaceRegistration soap;
  soap.Guid = std::string(IID_AuthenticateSoap);
  soap.Name = "AuthenticateSoap";
  soap.Namespace = targetNamespace;
  soap.NamespaceGiven = givenNamespace.has_value();
  soap.Encoding = "utf-8";
  soap.SoapAction = targetNamespace + "UserAuth";
  soap.DocumentStyle = true;
  soap.LiteralParams = false;
  InvRegistry().Register(std::move(soap));

  RemTypeRegistry().Register({"ResultInfo", "ResultInfo", targetNamespace, false});
}

void ConfigureAuthenticateProxy(THTTPRIO& rio, const std::string& wsdlLocation) {
  rio.SetWSDLLocation(wsdlLocation);
  rio.SetService("Authenticate");
  rio.SetPort("AuthenticateSoap");
  THTTPReqResp& node = rio.HTTPWebNode();
  node.Agent = "Desktop SOAP 1.2";
  node.UseUTF8InHeader = true;
  node.InvokeOptions = {soAutoCheckAccessPointViaUDDI};
  rio.Converter().Options() = {soSendMultiRefObj, soTryAllSchema, soRootRefNodesToBody,
                               soCacheMimeResponse, soUTF8EncodeXML};
}
