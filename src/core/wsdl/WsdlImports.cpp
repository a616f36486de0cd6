/*
 * Walks the imports of a document depth first, loading each imported document and handing it to a
 * visitor, which may call Search again for that document's own imports. The stack of open
 * documents reveals cycles and limits the depth, while the set of loaded locations keeps a
 * document reached by two paths from being visited twice. An imported tree is freed when SearchOne
 * returns, so a visitor must copy whatever it keeps.
 */
#include "wsdl/WsdlImports.h"

#include <algorithm>
#include <ranges>
#include <utility>

#include "Errors.h"
#include "transport/HTTPAddress.h"
#include "wsdl/WsdlLoad.h"
#include "wsdl/WsdlLocation.h"
#include "wsdl/WsdlNames.h"
#include "xml/XmlNode.h"

namespace wsdl {
namespace {

// Keeps a document on the stack of open documents while its imports are searched.
class OpenDocument {
 public:
  OpenDocument(std::vector<std::string>& open, const std::string& location) : open_(open) {
    open_.push_back(location);
  }
  ~OpenDocument() { open_.pop_back(); }
  OpenDocument(const OpenDocument&) = delete;
  OpenDocument& operator=(const OpenDocument&) = delete;

 private:
  std::vector<std::string>& open_;
};

}  // namespace

// Leaves an empty set behind, so the nested search passes over nothing at first; the stack of open
// documents stays as it is.
WsdlImports::NestedSearch::NestedSearch(WsdlImports& imports)
    : imports_(imports), outerLoaded_(std::exchange(imports.loaded_, {})) {}

WsdlImports::NestedSearch::~NestedSearch() { imports_.loaded_ = std::move(outerLoaded_); }

bool WsdlImports::Search(const WsdlDocument& document, ImportOrder order, const Visit& visit) {
  std::vector<const xmlNode*> imports;
  for (auto* import = FindChild(document.root, "import", NamespaceUri(document.root)); import;
       import = NextLike(import))
    imports.push_back(import);
  if (order == ImportOrder::LastToFirst) std::ranges::reverse(imports);

  // The guard pops the location on a throw as well, so a failed import leaves the stack balanced.
  const OpenDocument guard(open_, document.location);
  return std::ranges::any_of(
      imports, [&](const xmlNode* import) { return SearchOne(document, import, visit); });
}

bool WsdlImports::SearchOne(const WsdlDocument& document, const xmlNode* import,
                            const Visit& visit) {
  reached_ = true;
  const std::string written = AttributeText(import, "location");
  std::string location;
  try {
    location = ResolveImportLocation(document.location, written);
  } catch (const Exception& refused) {
    throw Exception(LoadFailureMessage(written, refused.Message()));
  }
  // Tested before loaded_: an open import is normally in that set too, and would be passed over
  // silently instead of being reported as a cycle.
  if (std::ranges::find(open_, location) != open_.end())
    throw Exception(
        LoadFailureMessage(location, "Import cycle: the document is imported again by '" +
                                         WithoutPassword(document.location) + "'"));
  if (loaded_.contains(location)) return false;
  // With only the main document open the size is 1, so in a plain search an import at depth 16 is
  // loaded and one at depth 17 is refused.
  if (open_.size() > MaxNesting)
    throw Exception(LoadFailureMessage(location, "Imports nested too deeply"));

  loaded_.insert(location);
  std::string redirectedTo;
  const XmlDocPtr imported = LoadWsdlDocument(loader_, location, &redirectedTo);
  // A document reached through redirects is the document of the location they ended at.
  if (!redirectedTo.empty()) {
    if (std::ranges::find(open_, redirectedTo) != open_.end())
      throw Exception(
          LoadFailureMessage(location, "Import cycle: the document is imported again by '" +
                                           WithoutPassword(document.location) + "'"));
    if (!loaded_.insert(redirectedTo).second) return false;
    // The document's own relative imports must be resolved against the place it really came from.
    location = redirectedTo;
  }
  const xmlNode* root = xmlDocGetRootElement(imported.get());
  if (!IsDefinitions(root)) return false;
  return visit(WsdlDocument{root, location});
}

}  // namespace wsdl
