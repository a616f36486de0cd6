/*
 * Fills the error handler of each transport that has none, passing over the WSDL document's when
 * no view or document exists.
 */
#include "ProxyErrorHandler.h"

void InstallErrorHandler(THTTPRIO& rio, const TInteractiveErrorHandler& handler) {
  auto install = [&handler](THTTPReqResp& transport) {
    if (!transport.ErrorHandler) transport.ErrorHandler = handler;
  };
  install(rio.HTTPWebNode());
  if (TWSDLView* view = rio.WSDLView(); view && view->WSDL)
    install(view->WSDL->Loader().Transport());
}
