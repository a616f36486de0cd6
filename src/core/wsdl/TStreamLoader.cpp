#include "wsdl/TStreamLoader.h"

#include "Errors.h"
#include "platform/FileSystem.h"
#include "transport/HTTPAddress.h"
#include "wsdl/WsdlLocation.h"

namespace {

// The whole file, or the error the user sees, naming the file without a password it may hold.
std::string ReadFile(const std::string& name) {
  try {
    return platform::ReadRegularFile(name);
  } catch (const platform::FileError& e) {
    throw Exception("Cannot open file \"" + WithoutPassword(e.Name) + "\". " + e.what());
  }
}

}  // namespace

std::string TStreamLoader::Load(const std::string& location) {
  if (!wsdl::IsHttpLocation(location)) return ReadFile(location);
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
