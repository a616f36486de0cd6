#pragma once
// The client proxy: holds the settings of the service, hands out AuthenticateSoap and runs each
// call through the converter, the transport and the WSDL document.

#include <memory>
#include <string>
#include <string_view>

#include "soap/AuthenticateSoap.h"
#include "soap/InvokeRegistry.h"
#include "soap/TOPToSoapDomConvert.h"
#include "transport/THTTPReqResp.h"
#include "wsdl/TWSDLView.h"

class THTTPRIO : private AuthenticateSoap {
 public:
  // Every transport the proxy owns shares one store of the logins the user gives.
  THTTPRIO();
  THTTPRIO(const THTTPRIO&) = delete;
  THTTPRIO& operator=(const THTTPRIO&) = delete;

  // WSDLLocation must be set before Service and Port: setting it makes a new document and
  // clears both names.
  void SetWSDLLocation(const std::string& location);
  std::string WSDLLocation() const;
  void SetService(const std::string& service);
  std::string Service() const;
  void SetPort(const std::string& port);
  std::string Port() const;
  // A fixed service address; a non-empty one replaces the WSDL document.
  void SetURL(const std::string& url);
  const std::string& URL() const { return url_; }

  // The proxy's own transport; its error handler and TLS settings also go to the transport that
  // fetches the WSDL document of every later WSDL location.
  THTTPReqResp& HTTPWebNode() { return webNode_; }
  // The interactive error handler of every transport the proxy owns: its own and the one that
  // fetches the WSDL document, now and after any new WSDL location.
  void SetErrorHandler(TInteractiveErrorHandler handler);
  // The TLS settings of every transport the proxy owns, in the same way; taken when a session
  // opens.
  void SetTls(const TTlsSettings& tls);
  TOPToSoapDomConvert& Converter() { return converter_; }
  TWSDLView* WSDLView() { return view_.get(); }

  // Hands out the interface with the identity `iid`: sets the call's SOAP action to the
  // registered default and the converter's style options to the registered ones.
  AuthenticateSoap& QueryInterface(std::string_view iid);

 private:
  std::unique_ptr<ResultInfo> UserAuth(const std::u16string& AuthID) override;
  std::string OperationNamespace(const InterfaceRegistration& registration);
  void PrepareCall(const InterfaceRegistration& registration);
  void ShareWithDocumentTransport();

  THTTPReqResp webNode_;
  TOPToSoapDomConvert converter_;
  std::shared_ptr<const InterfaceRegistration> registration_;  // taken by the last hand-out
  std::unique_ptr<TWSDLView> view_;
  std::string url_;
};
