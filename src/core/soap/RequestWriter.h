#pragma once
// The SOAP 1.1 document/literal request of UserAuth, written straight to its bytes.

#include <string>
#include <string_view>

// The envelope carrying UserAuth(AuthID) as UTF-8 bytes without a byte-order mark, the operation
// element and its parameter in `operationNamespace`. Characters XML 1.0 cannot carry are refused.
// The bytes are those libxml2's serialiser writes for the same document.
std::string WriteUserAuthRequest(std::u16string_view authId, std::string_view operationNamespace);

// `value` as it stands between the double quotes of an attribute: "&", "<" and the quote escaped,
// and the white space a reader would normalise written as character references.
std::string EscapedAttributeValue(std::string_view value);
