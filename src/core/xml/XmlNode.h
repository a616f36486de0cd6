#pragma once
// Read access to the nodes of a libxml2 tree. Texts are UTF-8, as libxml2 holds them.

#include <libxml/tree.h>

#include <iterator>
#include <optional>
#include <string>
#include <string_view>

// The local name of an element or attribute; empty for nodes without a name.
std::string_view LocalName(const xmlNode* node);

// The namespace URI of an element; empty when it has none.
std::string_view NamespaceUri(const xmlNode* node);

// The value of the attribute `name` that is in no namespace.
std::optional<std::string> Attribute(const xmlNode* element, std::string_view name);

// The value of the attribute `name` in the namespace `namespaceUri`.
std::optional<std::string> Attribute(const xmlNode* element, std::string_view name,
                                     std::string_view namespaceUri);

// The first child of `node` that is an element, or null.
xmlNode* FirstChildElement(const xmlNode* node);

// The element that follows `node` among its siblings, or null.
xmlNode* NextSiblingElement(const xmlNode* node);

// The element children of a node, for use in range-for loops.
class ElementChildren {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = xmlNode*;
    using difference_type = std::ptrdiff_t;
    using pointer = xmlNode**;
    using reference = xmlNode*;

    iterator() = default;
    explicit iterator(xmlNode* node) : node_(node) {}
    xmlNode* operator*() const { return node_; }
    iterator& operator++() {
      node_ = NextSiblingElement(node_);
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const iterator&) const = default;

   private:
    xmlNode* node_ = nullptr;
  };

  explicit ElementChildren(const xmlNode* parent) : parent_(parent) {}
  iterator begin() const { return iterator(FirstChildElement(parent_)); }
  iterator end() const { return iterator(); }

 private:
  const xmlNode* parent_;
};

// The node written as XML text (UTF-8, no declaration), its own tags included.
std::string NodeMarkup(const xmlNode* node);

// The XML text of all child nodes of `node`, one after the other in document order.
std::string ChildrenMarkup(const xmlNode* node);

// The text content of a node: for an element, the text of all its descendants.
std::string NodeText(const xmlNode* node);
