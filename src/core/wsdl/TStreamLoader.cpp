#include "wsdl/TStreamLoader.h"

#include "Errors.h"

std::string TStreamLoader::Load(const std::string&) {
  throw Exception("Loading WSDL documents is not available yet");
}
