#pragma once
// A WSDL document: loaded once, kept, and read by the lookups on every call.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

  // Loads the document if it is not loaded.
  void ActivateDocument();

  std::optional<std::string> FindPortBinding(std::string_view service, std::string_view port);
  std::string FindPortAddress(std::string_view service, std::string_view port);
  std::string FindSoapAction(std::string_view binding, std::string_view operation);
  std::string FindBodyNamespace(std::string_view binding, std::string_view operation);
  bool SameQualifiedName(std::string_view written, std::string_view wanted) const;

 private:
  struct Tree;
  std::string fileName_;
  TStreamLoader loader_;
  std::unique_ptr<Tree> tree_;
};
