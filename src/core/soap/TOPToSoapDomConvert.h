/*
 * Offers the request and response conversions behind one interface and owns the style options,
 * which callers change in place through the returned reference.
 */
#pragma once

#include "soap/IOPConvert.h"

class TOPToSoapDomConvert : public IOPConvert {
 public:
  TSOAPConvertOptions& Options() override { return options_; }
  std::string BuildRequest(std::u16string_view AuthID,
                           std::string_view operationNamespace) override;
  std::unique_ptr<ResultInfo> ReadResponse(std::string_view soapMessage) override;

 private:
  TSOAPConvertOptions options_ = DefaultConvertOptions;
};
