#pragma once
// The proxy the user's own system setting names, where the system has such a setting apart from
// the environment (Windows: Internet Options, read through WinHTTP).

#include <optional>
#include <string>

namespace platform {

// The proxy for `url` ("http://host:port"; empty: connect directly), taken from the user's
// system setting: a manual proxy with its bypass list, or the proxy an automatic configuration
// script gives for this address. Nullopt when a proxy environment variable is set (libcurl
// reads those itself) or the system has no setting of its own. Read anew at every call.
std::optional<std::string> SystemProxyFor(const std::string& url);

}  // namespace platform
