#include "platform/TextEncodings.h"

namespace platform {

// libxml2 decodes every one of them through the C library's iconv here.
std::span<const SystemEncoding> SystemEncodings() { return {}; }
std::span<const EncodingAlias> SystemEncodingAliases() { return {}; }

}  // namespace platform
