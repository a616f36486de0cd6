#include "platform/SystemProxy.h"

namespace platform {

// On POSIX systems the environment is the setting, and libcurl reads it itself.
std::optional<std::string> SystemProxyFor(const std::string&) { return std::nullopt; }

}  // namespace platform
