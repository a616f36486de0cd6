/*
 * Parses small XML literals and checks what the node helpers return for names, attributes, child
 * elements, markup and text. Each test keeps its document in `doc`, because the raw node pointers
 * point into that tree.
 */
#include "xml/XmlNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml/XmlDocument.h"

namespace {

TEST(XmlNode, NamesNamespacesAndAttributes) {
  auto doc = ParseXmlDocument(
      "<p:a xmlns:p='urn:p' xmlns:q='urn:q' id='1' q:id='2' q:only='3'><p:b/>t<!--c--><c/></p:a>");
  const xmlNode* a = xmlDocGetRootElement(doc.get());
  EXPECT_EQ(LocalName(a), "a");
  EXPECT_EQ(NamespaceUri(a), "urn:p");
  EXPECT_EQ(Attribute(a, "id"), "1");
  EXPECT_EQ(Attribute(a, "id", "urn:q"), "2");
  // An unprefixed attribute has no namespace, so a lookup without a URI must not fall back to
  // q:only.
  EXPECT_EQ(Attribute(a, "only"), std::nullopt);
  EXPECT_EQ(Attribute(a, "only", "urn:q"), "3");
  EXPECT_EQ(Attribute(a, "missing"), std::nullopt);

  std::vector<std::string> names;
  for (const xmlNode* child : ElementChildren(a)) names.emplace_back(LocalName(child));
  // The text "t" and the comment between the two elements are skipped.
  EXPECT_EQ(names, (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(NamespaceUri(FirstChildElement(a)), "urn:p");
  EXPECT_EQ(FirstChildElement(FirstChildElement(a)), nullptr);
}

TEST(XmlNode, MarkupKeepsCharactersAndEscapesMarkup) {
  auto doc =
      ParseXmlDocument("<a><d x='&lt;\xE5\xBC\xA0'>&amp;\xE5\xBC\xA0<e/><![CDATA[<z>]]></d></a>");
  const xmlNode* d = FirstChildElement(xmlDocGetRootElement(doc.get()));
  // Serializing turns the single quotes into double quotes, yet the UTF-8 bytes must stay raw
  // rather than become numeric references.
  EXPECT_EQ(NodeMarkup(d), "<d x=\"&lt;\xE5\xBC\xA0\">&amp;\xE5\xBC\xA0<e/><![CDATA[<z>]]></d>");
  EXPECT_EQ(ChildrenMarkup(d), "&amp;\xE5\xBC\xA0<e/><![CDATA[<z>]]>");
  // Text is decoded: &amp; becomes &, CDATA loses its wrapper, and the x attribute adds nothing.
  EXPECT_EQ(NodeText(d), "&\xE5\xBC\xA0<z>");
}

}  // namespace
