#pragma once
// Loading one WSDL document, main or imported, into a parsed tree.

#include <string>

#include "wsdl/TStreamLoader.h"
#include "xml/XmlDocument.h"

namespace wsdl {

// "Unable to load WSDL File/Location: <location>.  Error [<reason>]".
std::string LoadFailureMessage(const std::string& location, const std::string& reason);

// Fetches or reads the document at `location` (trimmed for the fetch only) and parses it. Every
// failure is raised as a plain error with the load-failure message naming `location` as given.
// `redirectedTo`, when given, receives the location a fetch's redirects ended at (canonical),
// and stays empty when there were none.
XmlDocPtr LoadWsdlDocument(TStreamLoader& loader, const std::string& location,
                           std::string* redirectedTo = nullptr);

}  // namespace wsdl
