/*
 * Loads a WSDL document when it is first needed and answers questions about its services, ports
 * and bindings from the parsed tree. The Find methods go through Definitions, which loads the tree
 * when there is none, then through Remembered, which searches only when the tree's memo has no
 * answer for the two names. The memos live inside the tree, so they cannot outlast the document
 * they were read from. The lists of services and ports are gathered anew at each call, and
 * SameQualifiedName works without loading anything.
 */
#include "wsdl/TWSDLItems.h"

#include <filesystem>

#include "Errors.h"
#include "transport/HTTPAddress.h"
#include "wsdl/LookupMemo.h"
#include "wsdl/WsdlLoad.h"
#include "wsdl/WsdlLocation.h"
#include "wsdl/WsdlLookups.h"
#include "wsdl/WsdlMistakes.h"
#include "wsdl/WsdlNames.h"

struct TWSDLItems::Tree {
  XmlDocPtr doc;
  std::string location;  // canonical, for resolving the imports
  // Answers read from this tree alone. An answer that came to an import is never kept: imports
  // are loaded anew on every lookup that reaches them.
  wsdl::LookupMemo<std::optional<std::string>> bindings;  // by service and port
  wsdl::LookupMemo<std::string> addresses;                // by service and port
  wsdl::LookupMemo<std::string> actions;                  // by binding and operation
  wsdl::LookupMemo<std::string> bodyNamespaces;           // by binding and operation
  wsdl::LookupMemo<std::string> elementNamespaces;        // by binding and operation

  // The node belongs to doc, so it is valid only as long as this tree.
  const xmlNode* Root() const { return xmlDocGetRootElement(doc.get()); }
  wsdl::WsdlDocument Document() const { return {Root(), location}; }
};

namespace {

// The answer kept for the two names, else the one `search` finds, kept when it came from the
// document alone.
template <typename Answer, typename Search>
Answer Remembered(wsdl::LookupMemo<Answer>& memo, TStreamLoader& loader, std::string_view first,
                  std::string_view second, const Search& search) {
  // Null means that the pair was never kept. A kept answer may itself be an empty string or
  // nullopt, and is then returned without a new search.
  if (const Answer* kept = memo.Find(first, second)) return *kept;
  // New for each search, so ImportsReached below speaks of this search alone. A search that throws
  // keeps nothing.
  wsdl::WsdlLookups lookups(loader);
  Answer answer = search(lookups);
  if (!lookups.ImportsReached()) memo.Keep(first, second, answer);
  return answer;
}

}  // namespace

TWSDLItems::TWSDLItems(std::string fileName) : fileName_(std::move(fileName)) {}
TWSDLItems::~TWSDLItems() = default;

bool TWSDLItems::IsLoaded() const { return tree_ != nullptr; }

void TWSDLItems::ActivateDocument() {
  if (tree_) return;
  std::string location;
  try {
    location = wsdl::CanonicalLocation(wsdl::TrimLocation(fileName_));
  } catch (const std::filesystem::filesystem_error& failure) {
    // A path that cannot be resolved is reported like any other failed load, without a password
    // the location may hold.
    throw Exception(wsdl::LoadFailureMessage(fileName_, WithoutPassword(failure.what())));
  }
  std::string redirectedTo;
  XmlDocPtr doc = wsdl::LoadWsdlDocument(loader_, fileName_, &redirectedTo);
  // A document that is no WSDL is not kept: the next call fetches again, as after any failed load.
  if (const std::string why = wsdl::NotWsdlReason(xmlDocGetRootElement(doc.get()), fileName_);
      !why.empty())
    throw Exception(wsdl::LoadFailureMessage(fileName_, why));
  auto tree = std::make_unique<Tree>();
  tree->doc = std::move(doc);
  // Where the load reports a redirect, its end replaces the location asked for: a document asked
  // for at /a/x.wsdl but served from /b/x.wsdl has its relative imports resolved against /b/.
  tree->location = redirectedTo.empty() ? std::move(location) : std::move(redirectedTo);
  // Set last, so a load that throws at any step above leaves tree_ null and IsLoaded false.
  tree_ = std::move(tree);
}

TWSDLItems::Tree& TWSDLItems::Definitions() {
  ActivateDocument();
  // ActivateDocument has either set tree_ or thrown, so it is not null here.
  return *tree_;
}

std::optional<std::string> TWSDLItems::FindPortBinding(std::string_view service,
                                                       std::string_view port) {
  Tree& tree = Definitions();
  return Remembered(tree.bindings, loader_, service, port, [&](wsdl::WsdlLookups& lookups) {
    return lookups.PortBinding(tree.Document(), service, port);
  });
}

std::string TWSDLItems::FindPortAddress(std::string_view service, std::string_view port) {
  Tree& tree = Definitions();
  return Remembered(tree.addresses, loader_, service, port, [&](wsdl::WsdlLookups& lookups) {
    // A missing address becomes an empty string before it is kept, so callers cannot tell it from
    // an empty one.
    return lookups.PortAddress(tree.Document(), service, port).value_or(std::string());
  });
}

std::string TWSDLItems::FindSoapAction(std::string_view binding, std::string_view operation) {
  Tree& tree = Definitions();
  return Remembered(tree.actions, loader_, binding, operation, [&](wsdl::WsdlLookups& lookups) {
    return lookups.SoapAction(tree.Document(), binding, operation);
  });
}

std::string TWSDLItems::FindBodyNamespace(std::string_view binding, std::string_view operation) {
  Tree& tree = Definitions();
  return Remembered(tree.bodyNamespaces, loader_, binding, operation,
                    [&](wsdl::WsdlLookups& lookups) {
                      return lookups.BodyNamespace(tree.Document(), binding, operation);
                    });
}

std::string TWSDLItems::FindInputElementNamespace(std::string_view binding,
                                                  std::string_view operation) {
  Tree& tree = Definitions();
  return Remembered(tree.elementNamespaces, loader_, binding, operation,
                    [&](wsdl::WsdlLookups& lookups) {
                      return lookups.InputElementNamespace(tree.Document(), binding, operation);
                    });
}

bool TWSDLItems::SameQualifiedName(std::string_view written, std::string_view wanted) const {
  // Before a load the comparison gets a null root, as this const method cannot load the tree.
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
