#pragma once
// A WSDL document: loaded once, kept, and read by the lookups on every call.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wsdl/TStreamLoader.h"

class TWSDLItems {
 public:
  explicit TWSDLItems(std::string fileName);
  ~TWSDLItems();
  TWSDLItems(const TWSDLItems&) = delete;
  TWSDLItems& operator=(const TWSDLItems&) = delete;

  const std::string& FileName() const { return fileName_; }
  bool IsLoaded() const;
  TStreamLoader& Loader() { return loader_; }

  // Loads the document if it is not loaded. A failed load leaves it not loaded; a document whose
  // root is not WSDL definitions fails to load, saying what it is (WsdlMistakes.h).
  void ActivateDocument();

  // The lookups load the document first. Imports are searched where the document itself says nothing. An answer
  // read from the document alone is kept with its tree and given again without a search.
  std::optional<std::string> FindPortBinding(std::string_view service, std::string_view port);
  std::string FindPortAddress(std::string_view service, std::string_view port);
  std::string FindSoapAction(std::string_view binding, std::string_view operation);
  std::string FindBodyNamespace(std::string_view binding, std::string_view operation);
  // The namespace of the element the operation's input message carries, through the binding's
  // port type; empty when the document does not say.
  std::string FindInputElementNamespace(std::string_view binding, std::string_view operation);
  bool SameQualifiedName(std::string_view written, std::string_view wanted) const;

  // The names of all services, and of the ports of `service` that are not HTTP GET or POST
  // ports; both with the imports.
  std::vector<std::string> ServiceNames();
  std::vector<std::string> SoapPortNames(std::string_view service);

 private:
  struct Tree;
  // The loaded tree.
  Tree& Definitions();

  std::string fileName_;
  TStreamLoader loader_;
  std::unique_ptr<Tree> tree_;
};
