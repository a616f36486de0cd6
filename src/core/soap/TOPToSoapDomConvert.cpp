#include "soap/TOPToSoapDomConvert.h"

#include "Errors.h"

std::string TOPToSoapDomConvert::BuildRequest(std::u16string_view, std::string_view) {
  throw Exception("Building SOAP requests is not available yet");
}

std::unique_ptr<ResultInfo> TOPToSoapDomConvert::ReadResponse(std::string_view) {
  throw Exception("Reading SOAP answers is not available yet");
}
