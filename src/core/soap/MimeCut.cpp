#include "soap/MimeCut.h"

#include "Errors.h"

std::string_view FirstMimePartBody(std::string_view, std::string_view) {
  throw Exception("Reading multipart answers is not available yet");
}
