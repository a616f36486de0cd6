#pragma once
// How elements, attributes and qualified names of a WSDL document are recognised.

#include <libxml/tree.h>

#include <string>
#include <string_view>

namespace wsdl {

inline constexpr std::string_view WsdlNamespace = "http://schemas.xmlsoap.org/wsdl/";
inline constexpr std::string_view SoapBindingNamespace = "http://schemas.xmlsoap.org/wsdl/soap/";
inline constexpr std::string_view HttpBindingNamespace = "http://schemas.xmlsoap.org/wsdl/http/";

// Namespace URIs compare with ASCII letter case ignored.
bool SameNamespace(std::string_view a, std::string_view b);

// An element with this local name (exact) in this namespace (case ignored).
bool IsElement(const xmlNode* node, std::string_view localName, std::string_view ns);

// Whether `root` is a WSDL "definitions" element.
bool IsDefinitions(const xmlNode* root);

// The first child element of `parent` from `from` on (nullptr: from the first child) with this
// local name in the namespace `ns`; nullptr when there is none.
const xmlNode* FindChild(const xmlNode* parent, std::string_view localName, std::string_view ns,
                         const xmlNode* from = nullptr);

// The next sibling element after `node` with the local name and namespace of `node`.
const xmlNode* NextLike(const xmlNode* node);

// The attribute written without a prefix; the empty text when it is missing.
std::string AttributeText(const xmlNode* node, std::string_view name);

// The same text, without a copy where the document holds it as it is; `spare` keeps it otherwise.
std::string_view AttributeTextView(const xmlNode* node, std::string_view name, std::string& spare);

// Whether the qualified name `written` in the document of `root` names `wanted`: equal local
// parts and either equal prefixes or prefixes bound to the same namespace. The empty prefix
// stands for the target namespace; other prefixes are resolved through the root's own
// declarations only.
bool SameQualifiedName(const xmlNode* root, std::string_view written, std::string_view wanted);

// A qualified name written in an attribute of `context`, its prefix resolved through the
// declarations in scope there; no prefix stands for the default namespace, an undeclared one
// for the empty text.
struct ResolvedName {
  std::string ns;
  std::string local;
};
ResolvedName ResolveQualifiedName(const xmlNode* context, std::string_view written);

}  // namespace wsdl
