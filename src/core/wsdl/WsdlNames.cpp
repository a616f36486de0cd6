/*
 * Matches libxml2 nodes, and the prefixed names written in their attributes, against expected
 * names. Element lookups end in IsElement, so they share one rule for local names and namespaces.
 * Written names are split at the colon, then either compared through the root's declarations or
 * resolved through those in scope at a node. The views handed out point into the tree or the
 * caller's strings, which must outlive them.
 */
#include "wsdl/WsdlNames.h"

#include "text/AsciiText.h"
#include "xml/XmlNode.h"
#include "xml/XmlText.h"

namespace wsdl {
namespace {

// The namespace that `prefix` stands for in the document of `root`.
std::string PrefixNamespace(const xmlNode* root, std::string_view prefix) {
  if (!root) return {};
  if (prefix.empty()) return AttributeText(root, "targetNamespace");
  // A default declaration has a null prefix and is passed over; the empty prefix was answered
  // above.
  for (const xmlNs* ns = root->nsDef; ns; ns = ns->next)
    if (ns->prefix && XmlView(ns->prefix) == prefix) return std::string(XmlView(ns->href));
  return {};
}

// Splits at the first colon: "tns:Port" gives "tns" and "Port", "Port" gives an empty prefix,
// "a:b:c" gives "a" and "b:c".
std::pair<std::string_view, std::string_view> SplitQualifiedName(std::string_view name) {
  const auto colon = name.find(':');
  if (colon == std::string_view::npos) return {{}, name};
  return {name.substr(0, colon), name.substr(colon + 1)};
}

}  // namespace

bool SameNamespace(std::string_view a, std::string_view b) {
  if (a == b) return true;
  return EqualsIgnoringAsciiCase(a, b);
}

bool IsElement(const xmlNode* node, std::string_view localName, std::string_view ns) {
  return node && node->type == XML_ELEMENT_NODE && LocalName(node) == localName &&
         SameNamespace(NamespaceUri(node), ns);
}

bool IsDefinitions(const xmlNode* root) { return IsElement(root, "definitions", WsdlNamespace); }

const xmlNode* FindChild(const xmlNode* parent, std::string_view localName, std::string_view ns,
                         const xmlNode* from) {
  for (const xmlNode* child = from ? from : parent->children; child; child = child->next)
    if (IsElement(child, localName, ns)) return child;
  return nullptr;
}

const xmlNode* NextLike(const xmlNode* node) {
  // Without this return, a null `from` would restart FindChild at the first child, and a caller's
  // loop would never end.
  if (!node->next) return nullptr;
  return FindChild(node->parent, LocalName(node), NamespaceUri(node), node->next);
}

std::string AttributeText(const xmlNode* node, std::string_view name) {
  return Attribute(node, name).value_or(std::string());
}

std::string_view AttributeTextView(const xmlNode* node, std::string_view name, std::string& spare) {
  // An attribute value of one text node is read where it lies; anything else is put together.
  for (const xmlAttr* attribute = node->type == XML_ELEMENT_NODE ? node->properties : nullptr;
       attribute; attribute = attribute->next) {
    if (attribute->ns || XmlView(attribute->name) != name) continue;
    const xmlNode* text = attribute->children;
    if (!text) return {};
    if (!text->next && text->type == XML_TEXT_NODE && text->content) return XmlView(text->content);
    // Several nodes or an entity reference need joining, which the copy into `spare` does.
    break;
  }
  spare = AttributeText(node, name);
  return spare;
}

bool SameQualifiedName(const xmlNode* root, std::string_view written, std::string_view wanted) {
  const auto [writtenPrefix, writtenLocal] = SplitQualifiedName(written);
  const auto [wantedPrefix, wantedLocal] = SplitQualifiedName(wanted);
  if (writtenLocal != wantedLocal) return false;
  // Equal prefixes settle it without a lookup, even when undeclared.
  if (writtenPrefix == wantedPrefix) return true;
  return SameNamespace(PrefixNamespace(root, writtenPrefix), PrefixNamespace(root, wantedPrefix));
}

ResolvedName ResolveQualifiedName(const xmlNode* context, std::string_view written) {
  const auto [prefix, local] = SplitQualifiedName(written);
  // xmlSearchNs needs a terminated string; the view's bytes run on into ":Port".
  const std::string prefixText(prefix);
  const xmlNs* ns = xmlSearchNs(context->doc, const_cast<xmlNode*>(context),
                                prefix.empty() ? nullptr : XmlChars(prefixText));
  return {std::string(XmlView(ns ? ns->href : nullptr)), std::string(local)};
}

}  // namespace wsdl
