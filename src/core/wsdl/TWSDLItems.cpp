#include "wsdl/TWSDLItems.h"

#include "Errors.h"
#include "wsdl/WsdlLoad.h"
#include "wsdl/WsdlLocation.h"
#include "wsdl/WsdlLookups.h"
#include "wsdl/WsdlNames.h"

struct TWSDLItems::Tree {
  XmlDocPtr doc;
  std::string location;  // canonical, for resolving the imports

  const xmlNode* Root() const { return xmlDocGetRootElement(doc.get()); }
  wsdl::WsdlDocument Document() const { return {Root(), location}; }
};

TWSDLItems::TWSDLItems(std::string fileName) : fileName_(std::move(fileName)) {}
TWSDLItems::~TWSDLItems() = default;

bool TWSDLItems::IsLoaded() const { return tree_ != nullptr; }

void TWSDLItems::ActivateDocument() {
  if (tree_) return;
  XmlDocPtr doc = wsdl::LoadWsdlDocument(loader_, fileName_);
  tree_ = std::make_unique<Tree>(
      Tree{std::move(doc), wsdl::CanonicalLocation(wsdl::TrimLocation(fileName_))});
}

const TWSDLItems::Tree& TWSDLItems::Definitions() {
  ActivateDocument();
  if (!wsdl::IsDefinitions(tree_->Root())) throw Exception("Interface not supported");
  return *tree_;
}

std::optional<std::string> TWSDLItems::FindPortBinding(std::string_view service,
                                                       std::string_view port) {
  return wsdl::WsdlLookups(loader_).PortBinding(Definitions().Document(), service, port);
}

std::string TWSDLItems::FindPortAddress(std::string_view service, std::string_view port) {
  return wsdl::WsdlLookups(loader_)
      .PortAddress(Definitions().Document(), service, port)
      .value_or(std::string());
}

std::string TWSDLItems::FindSoapAction(std::string_view binding, std::string_view operation) {
  return wsdl::WsdlLookups(loader_).SoapAction(Definitions().Document(), binding, operation);
}

std::string TWSDLItems::FindBodyNamespace(std::string_view binding, std::string_view operation) {
  return wsdl::WsdlLookups(loader_).BodyNamespace(Definitions().Document(), binding, operation);
}

bool TWSDLItems::SameQualifiedName(std::string_view written, std::string_view wanted) const {
  return wsdl::SameQualifiedName(tree_ ? tree_->Root() : nullptr, written, wanted);
}

std::vector<std::string> TWSDLItems::ServiceNames() {
  std::vector<std::string> names;
  wsdl::WsdlLookups(loader_).ServiceNames(Definitions().Document(), names);
  return names;
}

std::vector<std::string> TWSDLItems::SoapPortNames(std::string_view service) {
  std::vector<std::string> names;
  wsdl::WsdlLookups(loader_).SoapPortNames(Definitions().Document(), service, names);
  return names;
}
