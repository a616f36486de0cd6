#pragma once
// The text encodings the XML parser gets from the system: those an answer or a WSDL document may
// declare (GBK, GB2312, GB18030, Big5, Shift_JIS, EUC-KR, windows-1250 to windows-1258, UTF-7)
// that libxml2 does not decode by itself.

namespace platform {

// Registers the system's decoders with libxml2. Call once, before the first parse.
void RegisterTextEncodings();

}  // namespace platform
