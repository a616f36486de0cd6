#include "soap/THTTPRIO.h"

#include <utility>

#include "Errors.h"
#include "soap/InvokeRegistry.h"
#include "soap/MimeCut.h"
#include "soap/ViewStreamBuf.h"
#include "transport/HTTPAddress.h"

namespace {

constexpr std::string_view OperationName = "UserAuth";

std::shared_ptr<const InterfaceRegistration> Registration() {
  auto registration = InvRegistry().Find(IID_AuthenticateSoap);
  if (!registration) throw Exception("Interface not supported");
  return registration;
}

}  // namespace

THTTPRIO::THTTPRIO() {
  webNode_.Logins = std::make_shared<TLoginStore>();
  webNode_.Cookies = std::make_shared<TCookieJar>();
}

void THTTPRIO::SetWSDLLocation(const std::string& location) {
  if (!view_) view_ = std::make_unique<TWSDLView>();
  view_->WSDL = std::make_unique<TWSDLItems>(location);
  ShareWithDocumentTransport();
  view_->Service.clear();
  view_->Port.clear();
  if (!location.empty() && !webNode_.URL().empty()) webNode_.SetURL({});
}

std::string THTTPRIO::WSDLLocation() const {
  return view_ ? view_->WSDL->FileName() : std::string();
}

void THTTPRIO::SetService(const std::string& service) {
  if (view_) view_->Service = service;
}

std::string THTTPRIO::Service() const { return view_ ? view_->Service : std::string(); }

void THTTPRIO::SetPort(const std::string& port) {
  if (view_) view_->Port = port;
}

std::string THTTPRIO::Port() const { return view_ ? view_->Port : std::string(); }

void THTTPRIO::SetURL(const std::string& url) {
  url_ = url;
  if (url.empty()) return;
  webNode_.SetURL(url);
  SetWSDLLocation({});
}

void THTTPRIO::SetErrorHandler(TInteractiveErrorHandler handler) {
  webNode_.ErrorHandler = std::move(handler);
  ShareWithDocumentTransport();
}

void THTTPRIO::SetTls(const TTlsSettings& tls) {
  webNode_.Tls = tls;
  ShareWithDocumentTransport();
}

// The transport that fetches the WSDL document asks, trusts, remembers logins and keeps cookies
// as this one.
void THTTPRIO::ShareWithDocumentTransport() {
  if (!view_) return;
  THTTPReqResp& transport = view_->WSDL->Loader().Transport();
  transport.ErrorHandler = webNode_.ErrorHandler;
  transport.Tls = webNode_.Tls;
  transport.Logins = webNode_.Logins;
  transport.Cookies = webNode_.Cookies;
}

AuthenticateSoap& THTTPRIO::QueryInterface(std::string_view iid) {
  if (iid != IID_AuthenticateSoap) throw Exception("Interface not supported");
  registration_ = Registration();
  const InterfaceRegistration& registration = *registration_;
  webNode_.SetSoapAction(registration.SoapAction);
  auto& options = converter_.Options();
  registration.DocumentStyle ? options.Include(soDocument) : options.Exclude(soDocument);
  registration.LiteralParams ? options.Include(soLiteralParams) : options.Exclude(soLiteralParams);
  return *this;
}

std::unique_ptr<ResultInfo> THTTPRIO::UserAuth(const std::u16string& AuthID) {
  // The interface is only reached through a hand-out, which took the registration.
  const InterfaceRegistration& registration = *registration_;
  const std::string bytes = converter_.BuildRequest(AuthID, OperationNamespace(registration));
  ViewStreamBuf requestBuffer(bytes);
  std::istream request(&requestBuffer);
  PrepareCall(registration);
  std::string response;
  webNode_.ExchangeRequest(request, response);
  const std::string boundary = webNode_.MimeBoundary();
  if (!boundary.empty()) return converter_.ReadResponse(FirstMimePartBody(response, boundary));
  return converter_.ReadResponse(response);
}

// The namespace of the operation element: the WSDL body namespace when the document names one;
// else, unless a namespace was given, the namespace of the input element the document declares
// (an ASP.NET service names none on the body); else the registered target namespace. On the
// first call this loads the document.
std::string THTTPRIO::OperationNamespace(const InterfaceRegistration& registration) {
  if (!view_ || !url_.empty()) return registration.Namespace;
  view_->Operation = OperationName;
  view_->ActivateDocument();
  TWSDLItems& wsdl = *view_->WSDL;
  if (auto binding = wsdl.FindPortBinding(view_->CurrentService(), view_->CurrentPort())) {
    std::string ns = wsdl.FindBodyNamespace(*binding, OperationName);
    if (ns.empty() && !registration.NamespaceGiven)
      ns = wsdl.FindInputElementNamespace(*binding, OperationName);
    if (!ns.empty()) return ns;
  }
  return registration.Namespace;
}

// The SOAP action and the address of the call, from the WSDL document when there is one.
void THTTPRIO::PrepareCall(const InterfaceRegistration& registration) {
  if (!view_ || !url_.empty()) {
    webNode_.PrepareCall(webNode_.SoapAction(), url_);
    return;
  }
  view_->ActivateDocument();
  TWSDLItems& wsdl = *view_->WSDL;
  const std::string& service = view_->CurrentService();
  const std::string& port = view_->CurrentPort();
  std::string action = webNode_.SoapAction();
  if (auto binding = wsdl.FindPortBinding(service, port)) {
    action = wsdl.FindSoapAction(*binding, OperationName);
    if (action.empty()) action = registration.SoapAction;
  }
  const std::string address = wsdl.FindPortAddress(service, port);
  if (address.empty())
    throw ESOAPHTTPException("Unable to retrieve the URL endpoint for Service/Port '" + service +
                             "'/'" + port + "' from WSDL '" + WithoutPassword(wsdl.FileName()) +
                             "'");
  webNode_.PrepareCall(action, address);
}
