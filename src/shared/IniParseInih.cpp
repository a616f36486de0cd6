/*
 * Delegates the parse to inih, checking at compile time that its header's settings match the
 * expected dialect.
 */
#include <ini.h>

#include "IniParse.h"

static_assert(INI_MAX_LINE == IniMaxLine && INI_ALLOW_MULTILINE && INI_ALLOW_BOM &&
              INI_ALLOW_INLINE_COMMENTS && !INI_HANDLER_LINENO);

int ParseIni(IniReader reader, void* stream, IniHandler handler, void* user) {
  return ini_parse_stream(reader, stream, handler, user);
}
