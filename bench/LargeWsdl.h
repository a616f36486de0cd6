#pragma once
// An ASP.NET-shaped WSDL of many operations, UserAuth the last of them: every lookup of a call
// walks past all the others.

#include <string>

namespace bench {

// The WSDL of service "Authenticate" with `operations` operations (UserAuth included), each
// with its schema elements, messages, port type and binding entries as ASP.NET writes them; all
// ports at `address`.
std::string LargeWsdl(int operations, const std::string& address);

}  // namespace bench
