#include "wsdl/TStreamLoader.h"

#include "Errors.h"
#include "platform/FileSystem.h"
#include "transport/HTTPAddress.h"
#include "wsdl/WsdlLocation.h"

namespace {

std::string CannotOpen(const std::string& name, const std::string& reason) {
  return "Cannot open file \"" + WithoutPassword(name) + "\". " + reason;
}

// The whole file, or the error the user sees, naming the file without a password it may hold.
// A file over the limit is refused from its size, before any of it is read.
std::string ReadFile(const std::string& name, ByteLimit limit) {
  try {
    return platform::ReadRegularFile(name, limit.bytes);
  } catch (const platform::FileTooLarge& e) {
    throw Exception(CannotOpen(e.Name, "The file is larger than the limit of " + LimitText(limit)));
  } catch (const platform::FileError& e) {
    throw Exception(CannotOpen(e.Name, e.what()));
  }
}

}  // namespace

TStreamLoader::Loaded TStreamLoader::LoadFrom(const std::string& location) {
  if (!wsdl::IsHttpLocation(location)) return {ReadFile(location, MaxDocumentSize), location};
  transport_.MaxAnswerSize = MaxDocumentSize;
  // Settings given to the loader win; without them, a login the user gave the transport at a
  // prompt is kept for the fetches that follow (imports are fetched on every lookup).
  if (!UserName.empty() || !Password.empty()) {
    transport_.UserName = UserName;
    transport_.Password = Password;
  }
  if (!Proxy.empty()) transport_.Proxy = Proxy;
  transport_.SetURL(location);
  Loaded document;
  transport_.FetchDocument(document.bytes);
  document.location = transport_.URL();
  return document;
}
