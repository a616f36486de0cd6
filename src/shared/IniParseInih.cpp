#include <ini.h>

#include "IniParse.h"

static_assert(INI_MAX_LINE == IniMaxLine && INI_ALLOW_MULTILINE && INI_ALLOW_BOM &&
              INI_ALLOW_INLINE_COMMENTS && !INI_STOP_ON_FIRST_ERROR);

namespace {

struct Call {
  IniHandler handler;
  void* user;
};

// The handler as inih calls it: with the line number too where it was built so, as Debian
// builds it (cmake/Inih.cmake).
#if INI_HANDLER_LINENO
int WithoutLineNumber(void* user, const char* section, const char* name, const char* value,
                      int /*line*/) {
#else
int WithoutLineNumber(void* user, const char* section, const char* name, const char* value) {
#endif
  const Call& call = *static_cast<const Call*>(user);
  return call.handler(call.user, section, name, value);
}

}  // namespace

int ParseIni(IniReader reader, void* stream, IniHandler handler, void* user) {
  Call call{handler, user};
  return ini_parse_stream(reader, stream, WithoutLineNumber, &call);
}
