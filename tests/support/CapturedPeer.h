#pragma once
// What the ASP.NET service itself sent, recorded in tests/peer/captured.

#include <string>
#include <string_view>

// The recorded body `name`.xml, such as "person", "null", "fault" or "wsdl".
std::string CapturedBody(std::string_view name);

// The recorded WSDL document with its addresses moved to `base` ("http://127.0.0.1:PORT/").
std::string CapturedWsdlFor(const std::string& base);
