#include "soap/TOPToSoapDomConvert.h"

#include "soap/RequestWriter.h"
#include "soap/StreamingAnswerReader.h"
#include "soap/UserAuthResponse.h"

std::string TOPToSoapDomConvert::BuildRequest(std::u16string_view AuthID,
                                              std::string_view operationNamespace) {
  return WriteUserAuthRequest(AuthID, operationNamespace);
}

std::unique_ptr<ResultInfo> TOPToSoapDomConvert::ReadResponse(std::string_view soapMessage) {
  // The tree reader takes every answer of a shape the streaming pass leaves to it.
  if (auto record = ReadCommonAnswer(soapMessage)) return std::move(*record);
  return ReadUserAuthResponse(soapMessage);
}

std::unique_ptr<ResultInfo> TOPToSoapDomConvert::ReadResponse(std::string&& soapMessage) {
  std::string message = std::move(soapMessage);
  if (auto record = ReadCommonAnswerGivingBack(message)) return std::move(*record);
  return ReadUserAuthResponse(message);
}
