/*
 * Reads names, attribute values, text and markup out of a libxml2 tree without changing it. Names
 * and namespace URIs come back as views of text the tree holds, so they must not outlive it;
 * attribute values, text and markup are copied into strings of their own. A null node gives an
 * empty result or null, so one lookup can be fed straight into the next.
 */
#include "xml/XmlNode.h"

#include <libxml/xmlsave.h>

#include <memory>
#include <string>

#include "xml/XmlText.h"

namespace {

std::optional<std::string> AttributeIn(const xmlNode* element, std::string_view name,
                                       const xmlChar* namespaceUri) {
  if (!element || element->type != XML_ELEMENT_NODE) return std::nullopt;
  // The string made from `name` supplies the NUL a view may lack, and lives until the call has
  // returned. A null namespace URI finds only an attribute in no namespace.
  xmlAttr* attribute = xmlHasNsProp(element, XmlChars(std::string(name)), namespaceUri);
  // libxml2 can also answer with a default declared in the DTD, which is a declaration node and
  // not an attribute of this element.
  if (!attribute || attribute->type != XML_ATTRIBUTE_NODE) return std::nullopt;
  // An attribute that is present but empty gives "", not nullopt.
  return NodeText(reinterpret_cast<const xmlNode*>(attribute));
}

struct BufferDeleter {
  void operator()(xmlBuffer* buffer) const { xmlBufferFree(buffer); }
};

// Appends the markup of `node` to `out`. Characters stay UTF-8; only markup is escaped.
void AppendMarkup(const xmlNode* node, std::string& out) {
  std::unique_ptr<xmlBuffer, BufferDeleter> buffer(xmlBufferCreate());
  xmlSaveCtxt* save = xmlSaveToBuffer(buffer.get(), "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
  xmlSaveTree(save, const_cast<xmlNode*>(node));
  // Closing flushes what is still pending into the buffer, so it has to come before the content is
  // read.
  xmlSaveClose(save);
  out.append(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
             static_cast<size_t>(xmlBufferLength(buffer.get())));
}

}  // namespace

std::string_view LocalName(const xmlNode* node) {
  // libxml2 gives these nodes fixed names such as "text", which do not come from the document.
  if (!node || node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE ||
      node->type == XML_COMMENT_NODE) {
    return {};
  }
  return XmlView(node->name);
}

std::string_view NamespaceUri(const xmlNode* node) {
  if (!node || node->ns == nullptr) return {};
  return XmlView(node->ns->href);
}

std::optional<std::string> Attribute(const xmlNode* element, std::string_view name) {
  return AttributeIn(element, name, nullptr);
}

std::optional<std::string> Attribute(const xmlNode* element, std::string_view name,
                                     std::string_view namespaceUri) {
  return AttributeIn(element, name, XmlChars(std::string(namespaceUri)));
}

xmlNode* FirstChildElement(const xmlNode* node) {
  if (!node) return nullptr;
  xmlNode* child = node->children;
  while (child && child->type != XML_ELEMENT_NODE) child = child->next;
  return child;
}

xmlNode* NextSiblingElement(const xmlNode* node) {
  xmlNode* sibling = node ? node->next : nullptr;
  while (sibling && sibling->type != XML_ELEMENT_NODE) sibling = sibling->next;
  return sibling;
}

std::string NodeMarkup(const xmlNode* node) {
  std::string out;
  if (node) AppendMarkup(node, out);
  return out;
}

std::string ChildrenMarkup(const xmlNode* node) {
  std::string out;
  for (const xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
    AppendMarkup(child, out);
  }
  return out;
}

std::string NodeText(const xmlNode* node) {
  if (!node) return {};
  // The content is a fresh allocation that the caller owns, so it is copied and then released with
  // xmlFree.
  xmlChar* content = xmlNodeGetContent(node);
  std::string text(XmlView(content));
  xmlFree(content);
  return text;
}
