#include "soap/TOPToSoapDomConvert.h"

#include "soap/UserAuthRequest.h"
#include "soap/UserAuthResponse.h"

std::string TOPToSoapDomConvert::BuildRequest(std::u16string_view AuthID,
                                              std::string_view operationNamespace) {
  return BuildUserAuthRequest(AuthID, operationNamespace);
}

std::unique_ptr<ResultInfo> TOPToSoapDomConvert::ReadResponse(std::string_view soapMessage) {
  return ReadUserAuthResponse(soapMessage);
}
