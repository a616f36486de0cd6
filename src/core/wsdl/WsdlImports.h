#pragma once
// The search through the imports of a WSDL document. Imported documents are loaded for each
// search and dropped after it.

#include <libxml/tree.h>

#include <cstddef>
#include <functional>
#include <set>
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

  // How many imports deep a search goes: a hostile server could deepen it for ever.
  static constexpr std::size_t MaxNesting = 16;

  // A search of its own inside the current one, for as long as it lives: it loads again the
  // documents the current search has loaded, and the current search goes on as before after it.
  class NestedSearch {
   public:
    explicit NestedSearch(WsdlImports& imports);
    ~NestedSearch();
    NestedSearch(const NestedSearch&) = delete;
    NestedSearch& operator=(const NestedSearch&) = delete;

   private:
    WsdlImports& imports_;
    std::set<std::string> outerLoaded_;
  };

  explicit WsdlImports(TStreamLoader& loader) : loader_(loader) {}

  // Loads the imports of `document` one by one in `order` and visits each whose root is WSDL
  // definitions, until a visit returns true; returns whether one did. The searches of this object
  // make one search: an import whose location it has loaded already is passed over. A failing
  // import, a file import from an http(s) document, an import cycle and imports nested deeper
  // than MaxNesting raise the load-failure message naming the import.
  bool Search(const WsdlDocument& document, ImportOrder order, const Visit& visit);
  // Whether any search of this object came to an import (and so loaded, or tried to load, it).
  bool Reached() const { return reached_; }

 private:
  bool SearchOne(const WsdlDocument& document, const xmlNode* import, const Visit& visit);

  TStreamLoader& loader_;
  std::vector<std::string>
      open_;                      // the documents whose imports are being searched, outermost first
  std::set<std::string> loaded_;  // the imports this search has loaded
  bool reached_ = false;
};

}  // namespace wsdl
