#include "wsdl/WsdlLoad.h"

#include "Errors.h"
#include "transport/HTTPAddress.h"
#include "wsdl/WsdlLocation.h"

namespace wsdl {

std::string LoadFailureMessage(const std::string& location, const std::string& reason) {
  return "Unable to load WSDL File/Location: " + WithoutPassword(location) + ".  Error [" + reason +
         "]";
}

XmlDocPtr LoadWsdlDocument(TStreamLoader& loader, const std::string& location,
                           std::string* redirectedTo) {
  try {
    const std::string trimmed = TrimLocation(location);
    const TStreamLoader::Loaded loaded = loader.LoadFrom(trimmed);
    if (loaded.bytes.empty()) throw Exception("Empty document");
    XmlDocPtr doc = ParseXmlDocument(loaded.bytes);
    if (redirectedTo && loaded.location != trimmed)
      *redirectedTo = CanonicalLocation(loaded.location);
    return doc;
  } catch (const std::exception& failure) {
    // The silent abort too (a login prompt cancelled during the fetch): the call still ends, but
    // with a message that says which document was not loaded and why.
    throw Exception(LoadFailureMessage(location, failure.what()));
  }
}

}  // namespace wsdl
