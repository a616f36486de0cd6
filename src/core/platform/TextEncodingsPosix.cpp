#include "platform/TextEncodings.h"

namespace platform {

// libxml2 decodes every one of them through the C library's iconv here.
void RegisterTextEncodings() {}

}  // namespace platform
