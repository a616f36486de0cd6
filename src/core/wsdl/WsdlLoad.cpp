#include "wsdl/WsdlLoad.h"

#include "Errors.h"
#include "transport/HTTPAddress.h"
#include "wsdl/WsdlLocation.h"
#include "wsdl/WsdlMistakes.h"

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
    XmlDocPtr doc;
    try {
      doc = ParseXmlDocument(loaded.bytes);
    } catch (const EDOMParseError&) {
      // An HTML page is not well-formed XML, but what the parser stumbled on says nothing of it.
      if (LooksLikeHtml(loaded.bytes)) throw Exception(HtmlPageReason(location));
      throw;
    }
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
