#include <gtest/gtest.h>

#include <string>

#include "Errors.h"
#include "soap/TOPToSoapDomConvert.h"
#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"

namespace {

constexpr std::string_view TargetNs = "http://tempuri.org/";

std::string Expected(std::string_view authText, std::string_view ns = TargetNs) {
  return "<?xml version=\"1.0\"?><SOAP-ENV:Envelope "
         "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><SOAP-ENV:Body><UserAuth "
         "xmlns=\"" +
         std::string(ns) + "\"><AuthID>" + std::string(authText) +
         "</AuthID></UserAuth></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

struct RequestCase {
  const char* name;
  std::u16string authId;
  std::string authText;  // as written in the request
};

TEST(BuildRequest, WritesTheExactBytes) {
  const RequestCase cases[] = {
      {"empty", u"", ""},
      {"plain", u"110101199001011234", "110101199001011234"},
      {"blanks at the ends", u" \tab c\t ", " \tab c\t "},
      {"markup characters", u"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d\"e'f"},
      {"line ends", u"a\r\nb\nc\r", "a&#13;\nb\nc&#13;"},
      {"U+8C03", u"\u8C03", "\xE8\xB0\x83"},
      {"U+20000", u"\U00020000", "\xF0\xA0\x80\x80"},
      {"U+10FFFF and U+FFFD", u"\U0010FFFF\uFFFD", "\xF4\x8F\xBF\xBF\xEF\xBF\xBD"},
  };
  TOPToSoapDomConvert converter;
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(converter.BuildRequest(c.authId, TargetNs), Expected(c.authText));
  }
}

TEST(BuildRequest, PutsOperationAndParameterInTheGivenNamespace) {
  TOPToSoapDomConvert converter;
  const std::string request = converter.BuildRequest(u"x", "urn:auth:body");
  EXPECT_EQ(request, Expected("x", "urn:auth:body"));
  auto doc = ParseXmlDocument(request);
  const xmlNode* authId =
      FirstChildElement(FirstChildElement(FirstChildElement(xmlDocGetRootElement(doc.get()))));
  EXPECT_EQ(LocalName(authId), "AuthID");
  EXPECT_EQ(NamespaceUri(authId), "urn:auth:body");
}

TEST(BuildRequest, EscapesMarkupInTheNamespace) {
  TOPToSoapDomConvert converter;
  const std::string ns = "http://svc/?a=1&b=2/";
  const std::string request = converter.BuildRequest(u"x", ns);
  EXPECT_NE(request.find("<UserAuth xmlns=\"http://svc/?a=1&amp;b=2/\">"), std::string::npos);
  auto doc = ParseXmlDocument(request);
  const xmlNode* operation = FirstChildElement(FirstChildElement(xmlDocGetRootElement(doc.get())));
  EXPECT_EQ(NamespaceUri(operation), ns);
  EXPECT_EQ(NamespaceUri(FirstChildElement(operation)), ns);
  const std::pair<const char*, const char*> written[] = {{"urn:a<b", "urn:a&lt;b"},
                                                         {"urn:\"q\"", "urn:&quot;q&quot;"},
                                                         {"urn:\t\n\r", "urn:&#9;&#10;&#13;"}};
  for (const auto& [uri, markup] : written)
    EXPECT_NE(
        converter.BuildRequest(u"x", uri).find("<UserAuth xmlns=\"" + std::string(markup) + "\">"),
        std::string::npos)
        << uri;
}

TEST(BuildRequest, RepeatedCallsGiveIdenticalBytes) {
  TOPToSoapDomConvert converter;
  const std::string first = converter.BuildRequest(u"\u5F20 & x", TargetNs);
  EXPECT_EQ(converter.BuildRequest(u"\u5F20 & x", TargetNs), first);
}

TEST(BuildRequest, TextReadsBackUnchanged) {
  const std::u16string authId = u" a&b<c>\r\n\t\u8C03\U00020000 ";
  TOPToSoapDomConvert converter;
  auto doc = ParseXmlDocument(converter.BuildRequest(authId, TargetNs));
  const xmlNode* authIdElement =
      FirstChildElement(FirstChildElement(FirstChildElement(xmlDocGetRootElement(doc.get()))));
  EXPECT_EQ(NodeText(authIdElement), " a&b<c>\r\n\t\xE8\xB0\x83\xF0\xA0\x80\x80 ");
}

TEST(BuildRequest, RefusesCharactersXmlCannotCarry) {
  struct Refused {
    std::u16string authId;
    const char* message;
  };
  const Refused cases[] = {
      {u"ab\u0001", "The character U+0001 at position 3 cannot be sent in XML"},
      {std::u16string(1, u'\0'), "The character U+0000 at position 1 cannot be sent in XML"},
      {u"\u001F", "The character U+001F at position 1 cannot be sent in XML"},
      {u"\U00020000x\xD800", "The character U+D800 at position 3 cannot be sent in XML"},
      {u"\xDC00\xD800", "The character U+DC00 at position 1 cannot be sent in XML"},
      {u"a\xD83Dz", "The character U+D83D at position 2 cannot be sent in XML"},
      {u"\uFFFE", "The character U+FFFE at position 1 cannot be sent in XML"},
      {u"x\uFFFF", "The character U+FFFF at position 2 cannot be sent in XML"},
  };
  TOPToSoapDomConvert converter;
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      converter.BuildRequest(c.authId, TargetNs);
      ADD_FAILURE() << "not refused";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

}  // namespace
