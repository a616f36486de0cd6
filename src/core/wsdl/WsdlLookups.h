#pragma once
// The lookups in a WSDL document and, where it says nothing, in its imports.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wsdl/WsdlImports.h"
#include "wsdl/WsdlNames.h"

namespace wsdl {

class WsdlLookups {
 public:
  explicit WsdlLookups(TStreamLoader& loader) : imports_(loader) {}

  // The "binding" text of the first port `port` of a service `service`.
  std::optional<std::string> PortBinding(const WsdlDocument& document, std::string_view service,
                                         std::string_view port);
  // The "location" of the SOAP 1.1 address of the first such port that has one.
  std::optional<std::string> PortAddress(const WsdlDocument& document, std::string_view service,
                                         std::string_view port);
  // The "soapAction" of the SOAP 1.1 operation of the binding operation.
  std::string SoapAction(const WsdlDocument& document, std::string_view binding,
                         std::string_view operation);
  // The "namespace" of the SOAP 1.1 body of the binding operation's input.
  std::string BodyNamespace(const WsdlDocument& document, std::string_view binding,
                            std::string_view operation);
  // The namespace of the element that the input message of the binding operation's port type
  // operation carries (its first part with an "element"); empty when a link is missing.
  std::string InputElementNamespace(const WsdlDocument& document, std::string_view binding,
                                    std::string_view operation);
  // The names of the services, imports included.
  void ServiceNames(const WsdlDocument& document, std::vector<std::string>& names);
  // The names of the ports of the services `service`, imports included, leaving out the ports
  // whose binding is an HTTP binding with a verb.
  void SoapPortNames(const WsdlDocument& document, std::string_view service,
                     std::vector<std::string>& names);

  // Whether a lookup of this object came to an import: its answer was not read from the
  // document alone.
  bool ImportsReached() const { return imports_.Reached(); }

 private:
  // Visits the ports named `port` of the services named `service` of this document alone, in
  // document order, until `take` returns true; returns whether one did.
  static bool ForEachPort(const WsdlDocument& document, std::string_view service,
                          std::string_view port, const std::function<bool(const xmlNode*)>& take);
  // Gives `take` the first binding operation `operation` of a binding `binding`, looking in the
  // imports last to first when the document has none; returns whether there was one.
  bool WithBindingOperation(const WsdlDocument& document, std::string_view binding,
                            std::string_view operation,
                            const std::function<void(const xmlNode*)>& take);
  // Gives `take` the first definition `kind` (a child of the root: "portType", "message") named
  // `name`, in the document or else in its imports first to last; returns whether there was one.
  bool WithDefinition(const WsdlDocument& document, std::string_view kind, const ResolvedName& name,
                      const std::function<void(const xmlNode*)>& take);
  // Whether the first binding `binding` (the imports' last to first after the document's own)
  // is an HTTP binding with a verb; nothing when there is no such binding.
  std::optional<bool> HasHttpVerb(const WsdlDocument& document, std::string_view binding);

  WsdlImports imports_;
};

}  // namespace wsdl
