#pragma once
// Reading the answer of UserAuth: a record, no record, or the error the answer calls for.

#include <memory>
#include <string_view>

#include "soap/AuthenticateSoap.h"

// The ResultInfo that the SOAP message `soapMessage` carries, or null when it carries no result
// element. A fault, a mandatory header entry or an unusable envelope is raised as its error.
std::unique_ptr<ResultInfo> ReadUserAuthResponse(std::string_view soapMessage);
