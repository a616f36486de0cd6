/*
 * Builds the request as a libxml2 tree and then serialises it. The texts become UTF-8 first, so a
 * character XML cannot carry is refused before a node exists. The tree and the output buffer are
 * owned by smart pointers, and a null node is turned into an exception.
 */
#include "soap/UserAuthRequest.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <memory>

#include "Errors.h"
#include "soap/SoapNamespaces.h"
#include "soap/Utf16Text.h"
#include "xml/XmlDocument.h"

namespace {

// The declaration is written by hand: libxml2 would name the encoding in it.
constexpr std::string_view Declaration = "<?xml version=\"1.0\"?>";

// Passes on the pointer without the length, so `text` must end in a NUL: a literal or a whole
// std::string, not a slice.
const xmlChar* Xml(std::string_view text) { return reinterpret_cast<const xmlChar*>(text.data()); }

xmlNode* Checked(xmlNode* node) {
  if (!node) throw Exception("Out of memory");
  return node;
}

XmlDocPtr BuildTree(const std::string& authId, const std::string& operationNamespace) {
  XmlDocPtr doc(xmlNewDoc(Xml("1.0")));
  if (!doc) throw Exception("Out of memory");
  xmlNode* envelope = Checked(xmlNewDocNode(doc.get(), nullptr, Xml("Envelope"), nullptr));
  xmlDocSetRootElement(doc.get(), envelope);
  // A namespace declaration hangs on an element, so the envelope is created without one and joins
  // SOAP-ENV afterwards.
  xmlNs* soapEnv = xmlNewNs(envelope, Xml(SoapEnvelopeNamespace), Xml("SOAP-ENV"));
  xmlNewNs(envelope, Xml(XmlSchemaNamespace), Xml("xsd"));
  xmlNewNs(envelope, Xml(XmlSchemaInstanceNamespace), Xml("xsi"));
  xmlSetNs(envelope, soapEnv);

  xmlNode* body = Checked(xmlNewChild(envelope, soapEnv, Xml("Body"), nullptr));
  xmlNode* operation = Checked(xmlNewChild(body, nullptr, Xml("UserAuth"), nullptr));
  xmlNs* target = xmlNewNs(operation, Xml(operationNamespace), nullptr);
  // Created with a null namespace, the operation has inherited SOAP-ENV from the body; this moves
  // it to its own default namespace.
  xmlSetNs(operation, target);
  xmlNode* parameter = Checked(xmlNewChild(operation, target, Xml("AuthID"), nullptr));
  // A text node takes the characters literally, and the serialiser escapes them: "A&B" is sent as
  // "A&amp;B".
  xmlAddChild(parameter, Checked(xmlNewTextLen(Xml(authId), static_cast<int>(authId.size()))));
  return doc;
}

struct BufferDeleter {
  void operator()(xmlBuffer* buffer) const { xmlBufferFree(buffer); }
};

}  // namespace

std::string BuildUserAuthRequest(std::u16string_view authId, std::string_view operationNamespace) {
  const XmlDocPtr doc = BuildTree(XmlCharsToUtf8(authId), std::string(operationNamespace));
  std::unique_ptr<xmlBuffer, BufferDeleter> buffer(xmlBufferCreate());
  xmlSaveCtxt* save = xmlSaveToBuffer(buffer.get(), "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
  if (!save) throw Exception("Out of memory");
  xmlSaveTree(save, xmlDocGetRootElement(doc.get()));
  // Closing flushes the pending output, so the buffer is read only after this.
  xmlSaveClose(save);
  std::string request(Declaration);
  request.append(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                 static_cast<size_t>(xmlBufferLength(buffer.get())));
  return request;
}
