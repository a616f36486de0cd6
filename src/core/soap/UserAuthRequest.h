#pragma once
// The SOAP 1.1 document/literal request of UserAuth.

#include <string>
#include <string_view>

// The envelope carrying UserAuth(AuthID) as UTF-8 bytes without a byte-order mark, the operation
// element and its parameter in `operationNamespace`. Characters XML 1.0 cannot carry are refused.
std::string BuildUserAuthRequest(std::u16string_view authId, std::string_view operationNamespace);
