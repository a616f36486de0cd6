#pragma once
// The search through the imports of a WSDL document. Imported documents are loaded for each
// search and dropped after it.

#include <libxml/tree.h>

#include <functional>
#include <string>
#include <vector>

#include "wsdl/TStreamLoader.h"

namespace wsdl {

// One WSDL document being searched: its "definitions" root and its canonical location.
struct WsdlDocument {
  const xmlNode* root;
  const std::string& location;
};

enum class ImportOrder { FirstToLast, LastToFirst };

class WsdlImports {
 public:
  // Returns true when the search is over.
  using Visit = std::function<bool(const WsdlDocument& imported)>;

  explicit WsdlImports(TStreamLoader& loader) : loader_(loader) {}

  // Loads the imports of `document` one by one in `order` and visits each whose root is WSDL
  // definitions, until a visit returns true; returns whether one did. A failing import, a file
  // import from an http(s) document and an import cycle raise the load-failure message naming
  // the import.
  bool Search(const WsdlDocument& document, ImportOrder order, const Visit& visit);

 private:
  bool SearchOne(const WsdlDocument& document, const xmlNode* import, const Visit& visit);

  TStreamLoader& loader_;
  std::vector<std::string>
      open_;  // the documents whose imports are being searched, outermost first
};

}  // namespace wsdl
