/*
 * Answers questions about services, ports, bindings and messages from the tree of one document
 * and, where needed, from its imports. The lookups that recurse search the given document first,
 * then call themselves on each import and tell the import search through the visit's result
 * whether to stop. Answers leave the callbacks as copied text in captured variables, because an
 * imported tree is gone after its visit. Binding elements are sought in the imports last to first,
 * everything else first to last. A question raised in the middle of another search needs a
 * NestedSearch, or documents already loaded would be passed over.
 */
#include "wsdl/WsdlLookups.h"

#include "wsdl/WsdlNames.h"
#include "xml/XmlNode.h"

namespace wsdl {
namespace {

// The first child element of `parent` named `localName` in the namespace of `parent`.
const xmlNode* WsdlChild(const xmlNode* parent, std::string_view localName) {
  // Using the parent's namespace keeps extension elements out: a SOAP "operation" inside a binding
  // operation is not taken for a WSDL one.
  return FindChild(parent, localName, NamespaceUri(parent));
}

bool NameMatches(const WsdlDocument& document, const xmlNode* element, std::string_view wanted) {
  std::string spare;
  return SameQualifiedName(document.root, AttributeTextView(element, "name", spare), wanted);
}

// Visits the children `localName` of `parent` whose name matches `wanted`, until `take` says so.
template <class Take>
bool ForEachNamed(const WsdlDocument& document, const xmlNode* parent, std::string_view localName,
                  std::string_view wanted, Take&& take) {
  // When `take` declines an element the walk goes on, so a later sibling of the same name still
  // gets its turn.
  for (auto* child = WsdlChild(parent, localName); child; child = NextLike(child))
    if (NameMatches(document, child, wanted) && take(child)) return true;
  return false;
}

}  // namespace

bool WsdlLookups::ForEachPort(const WsdlDocument& document, std::string_view service,
                              std::string_view port,
                              const std::function<bool(const xmlNode*)>& take) {
  // The inner result decides the outer walk: if no port of one service is accepted, the next
  // service of that name is tried.
  return ForEachNamed(document, document.root, "service", service, [&](const xmlNode* element) {
    return ForEachNamed(document, element, "port", port, take);
  });
}

std::optional<std::string> WsdlLookups::PortBinding(const WsdlDocument& document,
                                                    std::string_view service,
                                                    std::string_view port) {
  std::optional<std::string> binding;
  ForEachPort(document, service, port, [&](const xmlNode* element) {
    // The first matching port settles the answer even if its binding text is empty, because the
    // optional is then set and the imports are not searched.
    binding = AttributeText(element, "binding");
    return true;
  });
  if (binding) return binding;
  imports_.Search(document, ImportOrder::FirstToLast, [&](const WsdlDocument& imported) {
    binding = PortBinding(imported, service, port);
    return binding.has_value();
  });
  return binding;
}

std::optional<std::string> WsdlLookups::PortAddress(const WsdlDocument& document,
                                                    std::string_view service,
                                                    std::string_view port) {
  std::optional<std::string> address;
  ForEachPort(document, service, port, [&](const xmlNode* element) {
    const xmlNode* soapAddress = FindChild(element, "address", SoapBindingNamespace);
    if (soapAddress) address = AttributeText(soapAddress, "location");
    // A port without a SOAP 1.1 address is declined, so another port of the same name may supply
    // it.
    return soapAddress != nullptr;
  });
  if (address) return address;
  imports_.Search(document, ImportOrder::FirstToLast, [&](const WsdlDocument& imported) {
    address = PortAddress(imported, service, port);
    // An empty address found in an import does not end the search, whereas one found in the
    // document itself does. Each further import replaces the result of the one before.
    return address && !address->empty();
  });
  return address;
}

bool WsdlLookups::WithBindingOperation(const WsdlDocument& document, std::string_view binding,
                                       std::string_view operation,
                                       const std::function<void(const xmlNode*)>& take) {
  // A binding of the right name that lacks the operation does not end the search; other bindings
  // of that name and then the imports are tried.
  const bool found =
      ForEachNamed(document, document.root, "binding", binding, [&](const xmlNode* element) {
        return ForEachNamed(document, element, "operation", operation, [&](const xmlNode* op) {
          // The node is valid only during this call when it comes from an import, so `take` must
          // not keep the pointer.
          take(op);
          return true;
        });
      });
  if (found) return true;
  return imports_.Search(document, ImportOrder::LastToFirst, [&](const WsdlDocument& imported) {
    return WithBindingOperation(imported, binding, operation, take);
  });
}

std::string WsdlLookups::SoapAction(const WsdlDocument& document, std::string_view binding,
                                    std::string_view operation) {
  // Stays empty when the operation found has no SOAP 1.1 child: the first matching operation ends
  // the search whatever it contains.
  std::string action;
  WithBindingOperation(document, binding, operation, [&](const xmlNode* op) {
    if (const xmlNode* soapOperation = FindChild(op, "operation", SoapBindingNamespace))
      action = AttributeText(soapOperation, "soapAction");
  });
  return action;
}

std::string WsdlLookups::BodyNamespace(const WsdlDocument& document, std::string_view binding,
                                       std::string_view operation) {
  std::string ns;
  WithBindingOperation(document, binding, operation, [&](const xmlNode* op) {
    const xmlNode* input = WsdlChild(op, "input");
    // Returning here leaves the namespace empty; it does not resume the search for another
    // operation.
    if (!input) return;
    if (const xmlNode* body = FindChild(input, "body", SoapBindingNamespace))
      ns = AttributeText(body, "namespace");
  });
  return ns;
}

bool WsdlLookups::WithDefinition(const WsdlDocument& document, std::string_view kind,
                                 const ResolvedName& name,
                                 const std::function<void(const xmlNode*)>& take) {
  // Only a document whose target namespace is that of the name can define it, but the imports are
  // searched either way, since they may have other target namespaces.
  if (SameNamespace(AttributeText(document.root, "targetNamespace"), name.ns)) {
    for (auto* element = WsdlChild(document.root, kind); element; element = NextLike(element)) {
      // The namespace has been matched for the whole document, so comparing the local name is
      // enough.
      if (AttributeText(element, "name") != name.local) continue;
      take(element);
      return true;
    }
  }
  return imports_.Search(document, ImportOrder::FirstToLast, [&](const WsdlDocument& imported) {
    return WithDefinition(imported, kind, name, take);
  });
}

// Follows the chain from binding to port type, operation, input, message and part. Each step runs
// inside the callback of the one before, which keeps the trees holding the earlier nodes alive. A
// missing link simply leaves the result empty.
std::string WsdlLookups::InputElementNamespace(const WsdlDocument& document,
                                               std::string_view binding,
                                               std::string_view operation) {
  std::string ns;
  WithBindingOperation(document, binding, operation, [&](const xmlNode* op) {
    // The port type and the message may lie in imports the binding's search has passed.
    const WsdlImports::NestedSearch definitionSearch(imports_);
    // WithBindingOperation finds operations as direct children of a binding, so the parent is that
    // binding.
    const xmlNode* bindingElement = op->parent;
    // The prefix is resolved at the element that carries it, because an imported document may bind
    // the same prefix to another namespace.
    const auto type = ResolveQualifiedName(bindingElement, AttributeText(bindingElement, "type"));
    // The search starts again from the document given to the lookup, not from the one in which the
    // binding was found.
    WithDefinition(document, "portType", type, [&](const xmlNode* portType) {
      const xmlNode* abstract = WsdlChild(portType, "operation");
      while (abstract && AttributeText(abstract, "name") != operation) abstract = NextLike(abstract);
      const xmlNode* input = abstract ? WsdlChild(abstract, "input") : nullptr;
      if (!input) return;
      const auto message = ResolveQualifiedName(input, AttributeText(input, "message"));
      WithDefinition(document, "message", message, [&](const xmlNode* definition) {
        for (auto* part = WsdlChild(definition, "part"); part; part = NextLike(part)) {
          const std::string element = AttributeText(part, "element");
          // A part without an "element" names no element and is skipped. For a part with
          // element="t:Add" and t bound to urn:x, the result is "urn:x".
          if (element.empty()) continue;
          ns = ResolveQualifiedName(part, element).ns;
          return;
        }
      });
    });
  });
  return ns;
}

void WsdlLookups::ServiceNames(const WsdlDocument& document, std::vector<std::string>& names) {
  for (auto* service = WsdlChild(document.root, "service"); service; service = NextLike(service))
    names.push_back(AttributeText(service, "name"));
  imports_.Search(document, ImportOrder::FirstToLast, [&](const WsdlDocument& imported) {
    ServiceNames(imported, names);
    // Returning false keeps the search going, so the names of all imports are added, each
    // document's own names before those of its imports.
    return false;
  });
}

// The result has three states: true or false once a binding of that name is found, and nothing
// when there is none. A false therefore ends the search through the imports just as a true does.
std::optional<bool> WsdlLookups::HasHttpVerb(const WsdlDocument& document,
                                             std::string_view binding) {
  std::optional<bool> verb;
  ForEachNamed(document, document.root, "binding", binding, [&](const xmlNode* element) {
    const xmlNode* http = FindChild(element, "binding", HttpBindingNamespace);
    verb = http && !AttributeText(http, "verb").empty();
    return true;
  });
  if (verb) return verb;
  imports_.Search(document, ImportOrder::LastToFirst, [&](const WsdlDocument& imported) {
    verb = HasHttpVerb(imported, binding);
    return verb.has_value();
  });
  return verb;
}

void WsdlLookups::SoapPortNames(const WsdlDocument& document, std::string_view service,
                                std::vector<std::string>& names) {
  ForEachNamed(document, document.root, "service", service, [&](const xmlNode* element) {
    for (auto* port = WsdlChild(element, "port"); port; port = NextLike(port)) {
      // Each port's binding is looked up through all the imports, whatever this search has seen.
      const WsdlImports::NestedSearch bindingSearch(imports_);
      // A port whose binding is found nowhere counts as not HTTP, so its name is kept.
      if (!HasHttpVerb(document, AttributeText(port, "binding")).value_or(false))
        names.push_back(AttributeText(port, "name"));
    }
    // Declining each service makes the walk cover all services of that name, so their ports are
    // gathered together.
    return false;
  });
  imports_.Search(document, ImportOrder::FirstToLast, [&](const WsdlDocument& imported) {
    SoapPortNames(imported, service, names);
    return false;
  });
}

}  // namespace wsdl
