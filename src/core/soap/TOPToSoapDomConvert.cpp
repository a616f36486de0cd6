/*
 * Passes both directions of a call on to free functions, one writing the request and one reading
 * the answer, and keeps nothing between calls.
 */
#include "soap/TOPToSoapDomConvert.h"

#include "soap/RequestWriter.h"
#include "soap/UserAuthResponse.h"

std::string TOPToSoapDomConvert::BuildRequest(std::u16string_view AuthID,
                                              std::string_view operationNamespace) {
  return WriteUserAuthRequest(AuthID, operationNamespace);
}

std::unique_ptr<ResultInfo> TOPToSoapDomConvert::ReadResponse(std::string_view soapMessage) {
  return ReadUserAuthResponse(soapMessage);
}
