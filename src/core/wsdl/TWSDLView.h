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
};
