#pragma once
// What the proxy knows of its WSDL document: the document, and the service, port and operation
// of the call.

#include <memory>
#include <string>

#include "wsdl/TWSDLItems.h"

class TWSDLView {
 public:
  std::string Service;
  std::string Port;
  std::string Operation;
  std::string UserName;
  std::string Password;
  std::string Proxy;
  std::unique_ptr<TWSDLItems> WSDL;

  // Loads the document, when it is not loaded, with this view's user name, password and proxy.
  void ActivateDocument();

  // The service of the lookups. When none is set, the only service of the document (imports
  // included) is taken and kept; with none or several it stays empty.
  const std::string& CurrentService();
  // The port of the lookups. When none is set, the only port of the current service that is
  // not an HTTP GET or POST port is taken and kept; otherwise it stays empty.
  const std::string& CurrentPort();
};
