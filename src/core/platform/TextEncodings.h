#pragma once
// The text encodings the system decodes that an answer or a WSDL document may declare (GBK,
// GB2312, GB18030, Big5, Shift_JIS, EUC-KR, windows-1250 to windows-1258, UTF-7) where the XML
// parser has no decoder of its own for them.

#include <span>

namespace platform {

// Decodes the complete characters at the start of `in` (`*inlen` bytes) into UTF-8 at `out`
// (room for `*outlen` bytes); sets both to what was read and written. Returns the bytes written,
// or -2 for bytes the encoding has no character for.
using Decoder = int (*)(unsigned char* out, int* outlen, const unsigned char* in, int* inlen);

struct SystemEncoding {
  const char* name;
  Decoder decode;
};

struct EncodingAlias {
  const char* alias;
  const char* name;  // of a SystemEncoding
};

// The system's decoders; none where the parser decodes them all itself (through iconv).
std::span<const SystemEncoding> SystemEncodings();
// Other names of those encodings.
std::span<const EncodingAlias> SystemEncodingAliases();

}  // namespace platform
