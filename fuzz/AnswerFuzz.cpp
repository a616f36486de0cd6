// The answer reader with the multipart cut in front of it. The first byte says whether the rest
// is a multipart answer with the boundary below; the errors of Errors.h are expected outcomes,
// anything else (another exception, a message that is not UTF-8, a crash, a leak, undefined
// behaviour) is a fault.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Errors.h"
#include "Utf8Check.h"
#include "soap/MimeCut.h"
#include "soap/TOPToSoapDomConvert.h"

namespace {
constexpr std::string_view Boundary = "MIME_boundary";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool multipart = data[0] & 1;
  std::string_view answer(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    if (multipart) answer = FirstMimePartBody(answer, Boundary);
    TOPToSoapDomConvert converter;
    converter.ReadResponse(answer);
  } catch (const Exception& error) {
    CheckMessageIsUtf8(error.Message());
  }
  return 0;
}
