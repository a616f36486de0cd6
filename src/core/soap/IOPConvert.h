#pragma once
// The converter's interface: the request of a call, and the outcome of its answer.

#include <memory>
#include <string>
#include <string_view>

#include "soap/AuthenticateSoap.h"
#include "soap/ConvertOptions.h"

class IOPConvert {
 public:
  virtual ~IOPConvert() = default;

  virtual TSOAPConvertOptions& Options() = 0;

  // The request of UserAuth(AuthID) as UTF-8 bytes without a byte-order mark, its operation
  // element in operationNamespace.
  virtual std::string BuildRequest(std::u16string_view AuthID,
                                   std::string_view operationNamespace) = 0;

  // The record of one answer (the SOAP message itself, already cut out of a multipart answer),
  // null when the answer carries no result, or the error the answer calls for.
  virtual std::unique_ptr<ResultInfo> ReadResponse(std::string_view soapMessage) = 0;
};
