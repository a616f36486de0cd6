#include "TreeRequest.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include "Errors.h"
#include "soap/RequestWriter.h"
#include "soap/SoapNamespaces.h"
#include "soap/Utf16Text.h"
#include "xml/XmlDocument.h"
#include "xml/XmlText.h"

namespace {

// The declaration is written by hand: libxml2 would name the encoding in it.
constexpr std::string_view Declaration = "<?xml version=\"1.0\"?>";

// The request's bytes other than the AuthID and the operation's namespace, with some to spare.
constexpr std::size_t MarkupAround = 512;

xmlNode* Checked(xmlNode* node) {
  if (!node) throw Exception("Out of memory");
  return node;
}

// Takes the text by value and lets it go once the tree holds its own copy.
XmlDocPtr BuildTree(std::string authId, const std::string& operationNamespace) {
  XmlDocPtr doc(xmlNewDoc(XmlChars("1.0")));
  if (!doc) throw Exception("Out of memory");
  xmlNode* envelope = Checked(xmlNewDocNode(doc.get(), nullptr, XmlChars("Envelope"), nullptr));
  xmlDocSetRootElement(doc.get(), envelope);
  xmlNs* soapEnv =
      xmlNewNs(envelope, XmlChars(std::string(SoapEnvelopeNamespace)), XmlChars("SOAP-ENV"));
  xmlNewNs(envelope, XmlChars(std::string(XmlSchemaNamespace)), XmlChars("xsd"));
  xmlNewNs(envelope, XmlChars(std::string(XmlSchemaInstanceNamespace)), XmlChars("xsi"));
  xmlSetNs(envelope, soapEnv);

  xmlNode* body = Checked(xmlNewChild(envelope, soapEnv, XmlChars("Body"), nullptr));
  xmlNode* operation = Checked(xmlNewChild(body, nullptr, XmlChars("UserAuth"), nullptr));
  // libxml2 before 2.14 writes a namespace's URI as it is given, later versions escape it.
#if LIBXML_VERSION >= 21400
  const std::string href(operationNamespace);
#else
  const std::string href = EscapedAttributeValue(operationNamespace);
#endif
  xmlNs* target = xmlNewNs(operation, XmlChars(href), nullptr);
  xmlSetNs(operation, target);
  xmlNode* parameter = Checked(xmlNewChild(operation, target, XmlChars("AuthID"), nullptr));
  xmlAddChild(parameter, Checked(xmlNewTextLen(XmlChars(authId), static_cast<int>(authId.size()))));
  std::string().swap(authId);
  return doc;
}

// The serialiser writes straight onto the end of the request.
int AppendToRequest(void* request, const char* bytes, int length) {
  try {
    static_cast<std::string*>(request)->append(bytes, static_cast<size_t>(length));
    return length;
  } catch (...) {
    return -1;  // no exception may pass through libxml2
  }
}

}  // namespace

std::string TreeUserAuthRequest(std::u16string_view authId, std::string_view operationNamespace) {
  std::string text = XmlCharsToUtf8(authId);
  // Room for the markup around the two texts, so that the request is written without growing
  // it; only markup escaped in the text can make it longer.
  const std::size_t expected = MarkupAround + text.size() + operationNamespace.size();
  const XmlDocPtr doc = BuildTree(std::move(text), std::string(operationNamespace));
  std::string request;
  request.reserve(expected);
  request.append(Declaration);
  // No encoder: the tree is UTF-8 and is written as it is, only markup escaped.
  xmlOutputBuffer* out = xmlOutputBufferCreateIO(AppendToRequest, nullptr, &request, nullptr);
  if (!out) throw Exception("Out of memory");
  xmlNodeDumpOutput(out, doc.get(), xmlDocGetRootElement(doc.get()), 0, 0, "UTF-8");
  if (xmlOutputBufferClose(out) < 0) throw Exception("Out of memory");
#if LIBXML_VERSION >= 21400
  // These escape ">" in an attribute value too, which the wire's bytes (2.9's) leave as it is.
  const std::size_t start = request.find(" xmlns=\"", request.find("<UserAuth"));
  std::size_t end = request.find('"', start + 8);
  for (std::size_t at = request.find("&gt;", start); at < end; at = request.find("&gt;", at)) {
    request.replace(at, 4, ">");
    end -= 3;
  }
#endif
  return request;
}
