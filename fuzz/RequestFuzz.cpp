// The request builder with any AuthID text: the input read as UTF-16 code units (little-endian
// pairs). Either the text holds a character XML 1.0 cannot carry and is refused with the
// documented message, or the request parses back to an AuthID equal to the input. Either way the
// writer does what libxml2's tree writer does: the same bytes, or the same refusal.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Errors.h"
#include "TreeRequest.h"
#include "soap/SoapNamespaces.h"
#include "soap/TOPToSoapDomConvert.h"
#include "soap/Utf16Text.h"
#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"

namespace {

constexpr std::string_view OperationNamespace = "http://tempuri.org/";

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "request invariant broken: %s\n", what);
  std::abort();
}

// The 1-based character position of the first character XML 1.0 cannot carry, or 0.
size_t FirstForbiddenCharacter(std::u16string_view text) {
  size_t position = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    ++position;
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      ++i;
      continue;
    }
    const bool control = c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
    if (control || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) return position;
  }
  return 0;
}

// The reader drops text that is only white space, so such an AuthID reads back empty.
std::u16string ExpectedReadBack(std::u16string_view text) {
  for (const char16_t c : text) {
    if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') return std::u16string(text);
  }
  return {};
}

const xmlNode* Child(const xmlNode* parent, std::string_view name, std::string_view uri) {
  const xmlNode* child = FirstChildElement(parent);
  if (!child || NextSiblingElement(child) || LocalName(child) != name ||
      NamespaceUri(child) != uri) {
    Fail("unexpected element structure");
  }
  return child;
}

// What the tree writer makes of `authId`: its request bytes, or "refused: " and its message.
std::string TreeOutcome(std::u16string_view authId) {
  try {
    return TreeUserAuthRequest(authId, OperationNamespace);
  } catch (const Exception& error) {
    return "refused: " + error.Message();
  }
}

void CheckRefusal(std::u16string_view authId, const Exception& error) {
  if (TreeOutcome(authId) != "refused: " + error.Message()) Fail("refused unlike the tree writer");
  const size_t position = FirstForbiddenCharacter(authId);
  if (position == 0) Fail("a text XML can carry was refused");
  char expected[32];
  std::snprintf(expected, sizeof expected, " at position %zu ", position);
  const std::string message = error.Message();
  if (!message.starts_with("The character U+") ||
      !message.ends_with(std::string(expected) + "cannot be sent in XML")) {
    Fail("refusal message");
  }
}

void CheckReadBack(std::u16string_view authId, const std::string& request) {
  if (TreeOutcome(authId) != request) Fail("bytes differ from the tree writer's");
  if (FirstForbiddenCharacter(authId) != 0) Fail("a forbidden character was sent");
  const XmlDocPtr doc = ParseXmlDocument(request);
  const xmlNode* envelope = xmlDocGetRootElement(doc.get());
  if (!envelope || LocalName(envelope) != "Envelope") Fail("no envelope");
  const xmlNode* body = Child(envelope, "Body", SoapEnvelopeNamespace);
  const xmlNode* operation = Child(body, "UserAuth", OperationNamespace);
  const xmlNode* parameter = Child(operation, "AuthID", OperationNamespace);
  if (Utf8ToUtf16(NodeText(parameter)) != ExpectedReadBack(authId)) Fail("AuthID changed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string authId(size / 2, u'\0');
  for (size_t i = 0; i < authId.size(); ++i) {
    authId[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  TOPToSoapDomConvert converter;
  std::string request;
  try {
    request = converter.BuildRequest(authId, OperationNamespace);
  } catch (const Exception& error) {
    CheckRefusal(authId, error);
    return 0;
  }
  CheckReadBack(authId, request);
  return 0;
}
