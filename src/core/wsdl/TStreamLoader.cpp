#include "wsdl/TStreamLoader.h"

#include "platform/FileSystem.h"
#include "wsdl/WsdlLocation.h"

std::string TStreamLoader::Load(const std::string& location) {
  if (!wsdl::IsHttpLocation(location)) return platform::ReadRegularFile(location);
  // Settings given to the loader win; without them, a login the user gave the transport at a
  // prompt is kept for the fetches that follow (imports are fetched on every lookup).
  if (!UserName.empty() || !Password.empty()) {
    transport_.UserName = UserName;
    transport_.Password = Password;
  }
  if (!Proxy.empty()) transport_.Proxy = Proxy;
  transport_.SetURL(location);
  std::string document;
  transport_.FetchDocument(document);
  return document;
}
