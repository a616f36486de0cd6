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

XmlDocPtr LoadWsdlDocument(TStreamLoader& loader, const std::string& location) {
  try {
    const std::string bytes = loader.Load(TrimLocation(location));
    if (bytes.empty()) throw Exception("Empty document");
    try {
      return ParseXmlDocument(bytes);
    } catch (const EDOMParseError&) {
      // An HTML page is not well-formed XML, but what the parser stumbled on says nothing of it.
      if (LooksLikeHtml(bytes)) throw Exception(HtmlPageReason(location));
      throw;
    }
  } catch (const std::exception& failure) {
    // The silent abort too (a login prompt cancelled during the fetch): the call still ends, but
    // with a message that says which document was not loaded and why.
    throw Exception(LoadFailureMessage(location, failure.what()));
  }
}

}  // namespace wsdl
