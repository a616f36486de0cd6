/*
 * Passes the view's credentials and proxy to the document's loader before the first load, and
 * fills in a blank service or port when there is just one candidate.
 */
#include "wsdl/TWSDLView.h"

void TWSDLView::ActivateDocument() {
  if (WSDL->IsLoaded()) return;
  TStreamLoader& loader = WSDL->Loader();
  loader.UserName = UserName;
  loader.Password = Password;
  loader.Proxy = Proxy;
  WSDL->ActivateDocument();
}

const std::string& TWSDLView::CurrentService() {
  if (!Service.empty()) return Service;
  // The lookup could load the document itself, but not with this view's credentials, so they are
  // passed on first.
  ActivateDocument();
  const auto names = WSDL->ServiceNames();
  if (names.size() == 1) Service = names.front();
  return Service;
}

const std::string& TWSDLView::CurrentPort() {
  if (!Port.empty()) return Port;
  const std::string& service = CurrentService();
  if (service.empty()) return Port;
  const auto names = WSDL->SoapPortNames(service);
  if (names.size() == 1) Port = names.front();
  return Port;
}
