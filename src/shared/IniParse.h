#pragma once
// The INI parser of the settings files: inih's ini_parse_stream (Debian's libinih) where the
// build has inih, and on Windows, whose build has no source of it, a reading of the same dialect
// as Debian builds inih: "[section]", "name = value" or "name: value", ";" and "#" comment
// lines, " ;" comments after a value, a UTF-8 byte-order mark, an indented line continuing the
// value above, lines of at most IniMaxLine - 1 bytes. The handler is called for each value and
// returns 0 to refuse it; the result is the number of the first line at fault, 0 for none.

using IniReader = char* (*)(char* buffer, int size, void* stream);
using IniHandler = int (*)(void* user, const char* section, const char* name, const char* value);

constexpr int IniMaxLine = 200;

int ParseIni(IniReader reader, void* stream, IniHandler handler, void* user);
