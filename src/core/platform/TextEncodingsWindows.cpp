#include <windows.h>

#include <string>

#include "platform/TextEncodings.h"

namespace platform {
namespace {

bool IsBase64(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

// UTF-7 writes characters outside ASCII as a run "+<base64>-" (or "+<base64>" ended by any
// other character): the run is decoded whole. 0 while its end has not come.
int Utf7RunLength(const unsigned char* in, int left) {
  int length = 1;
  while (length < left && IsBase64(in[length])) ++length;
  if (length == left) return 0;
  return in[length] == '-' ? length + 1 : length;
}

// The length of the next complete character of `in` in code page `codePage`; 0 when the bytes
// that remain are only the start of one (it is left for the next call).
int CharacterLength(UINT codePage, const unsigned char* in, int left) {
  int length = 1;
  if (codePage == CP_UTF7 && in[0] == '+') return Utf7RunLength(in, left);
  if (codePage == 54936 && in[0] >= 0x81 && in[0] <= 0xFE)
    length = left > 1 && in[1] >= 0x30 && in[1] <= 0x39 ? 4 : 2;  // GB18030: two or four bytes
  else if (IsDBCSLeadByteEx(codePage, in[0]))
    length = 2;
  return length <= left ? length : 0;
}

// Decodes the complete characters at the start of `in` into UTF-8 at `out`; a character cut
// at the end of `in` stays unread. At most a third of the room of `out` is read, as no
// character takes more than three times its bytes in UTF-8.
template <UINT CodePage>
int DecodeCodePage(unsigned char* out, int* outlen, const unsigned char* in, int* inlen) {
  const int budget = *outlen / 3;
  int taken = 0;
  while (taken < *inlen) {
    const int length = CharacterLength(CodePage, in + taken, *inlen - taken);
    if (length == 0 || taken + length > budget) break;
    taken += length;
  }
  *outlen = 0;
  *inlen = taken;
  if (taken == 0) return 0;
  std::wstring wide(static_cast<size_t>(taken), L'\0');
  // UTF-7 takes no flags; every other code page refuses bytes it has no character for.
  const DWORD flags = CodePage == CP_UTF7 ? 0 : MB_ERR_INVALID_CHARS;
  const int units = MultiByteToWideChar(CodePage, flags,
                                        reinterpret_cast<const char*>(in), taken, wide.data(),
                                        taken);
  if (units <= 0) return -2;
  const int written = WideCharToMultiByte(CP_UTF8, 0, wide.data(), units,
                                          reinterpret_cast<char*>(out), budget * 3, nullptr,
                                          nullptr);
  if (written <= 0) return -2;
  *outlen = written;
  return written;
}

// libxml2 holds few handlers (50, 22 of them its own): one per code page, the code page's other
// names as aliases.
constexpr SystemEncoding CodePages[] = {
    {"GBK", DecodeCodePage<936>},           {"GB18030", DecodeCodePage<54936>},
    {"Big5", DecodeCodePage<950>},          {"Shift_JIS", DecodeCodePage<932>},
    {"EUC-KR", DecodeCodePage<949>},        {"windows-1250", DecodeCodePage<1250>},
    {"windows-1251", DecodeCodePage<1251>}, {"windows-1252", DecodeCodePage<1252>},
    {"windows-1253", DecodeCodePage<1253>}, {"windows-1254", DecodeCodePage<1254>},
    {"windows-1255", DecodeCodePage<1255>}, {"windows-1256", DecodeCodePage<1256>},
    {"windows-1257", DecodeCodePage<1257>}, {"windows-1258", DecodeCodePage<1258>},
    {"UTF-7", DecodeCodePage<CP_UTF7>},
};

constexpr EncodingAlias Aliases[] = {
    {"GB2312", "GBK"}, {"CP936", "GBK"}, {"CP950", "Big5"}, {"SJIS", "Shift_JIS"},
    {"CP932", "Shift_JIS"}, {"CP949", "EUC-KR"},
};

}  // namespace

std::span<const SystemEncoding> SystemEncodings() { return CodePages; }
std::span<const EncodingAlias> SystemEncodingAliases() { return Aliases; }

}  // namespace platform
