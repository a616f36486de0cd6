/*
 * Feeds whole SOAP answers to the response reader and compares the four fields it finds with the
 * expected ones. Each answer goes through Read, which gives a found record as an array and a
 * missing one as an empty optional, so that one comparison covers both outcomes. Two tables fix
 * which element counts as the record and where an href leads; the tests after them cover the
 * declared encoding and characters that need two UTF-16 units.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "Errors.h"
#include "SoapAnswers.h"
#include "soap/TOPToSoapDomConvert.h"

namespace {

using Fields = std::array<std::u16string, 4>;  // Code, CardType, UserName, UserID

// Builds a new converter for each answer, so no case can depend on the one before it. The array
// follows the order Code, CardType, UserName, UserID, which the expected values rely on.
std::optional<Fields> Read(std::string_view answer) {
  TOPToSoapDomConvert converter;
  std::unique_ptr<ResultInfo> record = converter.ReadResponse(answer);
  if (!record) return std::nullopt;
  return Fields{record->Code, record->CardType, record->UserName, record->UserID};
}

// A record that was found but has no filled field. It is not equal to std::nullopt, which stands
// for no record at all, so the cases can tell an empty result element from a missing one.
const Fields Empty{};

// One row of a table: `name` only labels a failure, and an `expected` of std::nullopt means that
// the reader must give a null record.
struct ReadCase {
  const char* name;
  std::string answer;
  std::optional<Fields> expected;
};

// The cases fix how the record is chosen. A single child of the response element is taken whatever
// its name; of several, the first one named Result or Return in any letter case wins, so <a/>,
// RETURN with 3 and Return with 4 give 3. Field names are stricter: prefixes and namespaces are
// ignored but letter case counts, so `userid` leaves UserID empty. Blanks around a text are kept,
// yet a text of blanks alone reads as empty.
TEST(ReadResponse, ReadsTheRecord) {
  // Shared by the cases that differ only in layout, order or prefixes, which must not change the
  // result.
  const Fields typical{u"0", u"身份证", u"张三", u"abc"};
  const ReadCase cases[] = {
      {"ASP.NET answer", AspNetAnswer, typical},
      {"indented answer",
       "<?xml version=\"1.0\"?>\r\n<soap:Envelope "
       "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\r\n  <soap:Body>\r\n"
       "    <r>\r\n      <x>\r\n        <Code>0</Code>\r\n        <CardType>身份证</CardType>\r\n"
       "        <UserName>张三</UserName>\r\n        <UserID>abc</UserID>\r\n      </x>\r\n"
       "    </r>\r\n  </soap:Body>\r\n</soap:Envelope>\r\n",
       typical},
      {"other order, namespaces, prefixes and extra elements",
       ResponseAnswer("<p:R xmlns:p='urn:p' xmlns:q='urn:q'><q:UserID>abc</q:UserID><x/>"
                      "<UserName xmlns='urn:n'>张三</UserName><p:Code>0</p:Code><y>1</y>"
                      "<CardType>身份证</CardType></p:R>"),
       typical},
      {"missing field and field in other letter case",
       ResponseAnswer("<r><Code>0</Code><userid>abc</userid></r>"), Fields{u"0", u"", u"", u""}},
      {"first of two Code elements", ResponseAnswer("<r><Code>1</Code><Code>2</Code></r>"),
       Fields{u"1", u"", u"", u""}},
      {"references and blanks in texts",
       ResponseAnswer("<r><Code>&amp;&#x5F20;&#13;</Code><CardType>  a b  </CardType>"
                      "<UserName> </UserName><UserID></UserID></r>"),
       Fields{u"&张\r", u"  a b  ", u"", u""}},
      {"CDATA and child elements give markup",
       ResponseAnswer("<r><Code><![CDATA[<x>&]]></Code><CardType>a<b>c</b>d</CardType>"
                      "<UserName><!--n--></UserName></r>"),
       Fields{u"<![CDATA[<x>&]]>", u"a<b>c</b>d", u"<!--n-->", u""}},
      {"empty result element", ResponseAnswer("<UserAuthResult />"), Empty},
      {"nil result element",
       ResponseAnswer("<UserAuthResult xsi:nil=\"true\" xsi:type=\"xsd:string\" />"), Empty},
      {"no child nodes", ResponseAnswer(""), std::nullopt},
      {"ASP.NET record-less answer",
       BodyAnswer("<UserAuthResponse xmlns=\"http://tempuri.org/\" />"), std::nullopt},
      {"two children, none named Result or Return",
       ResponseAnswer("<a><Code>1</Code></a><b><Code>2</Code></b>"), std::nullopt},
      {"two children, one named result",
       ResponseAnswer("<a><Code>1</Code></a><result><Code>2</Code></result>"),
       Fields{u"2", u"", u"", u""}},
      {"two children, one named RETURN",
       ResponseAnswer("<a/><RETURN><Code>3</Code></RETURN><Return><Code>4</Code></Return>"),
       Fields{u"3", u"", u"", u""}},
      {"text only in the response element", ResponseAnswer("text"), std::nullopt},
      {"empty Body", BodyAnswer(""), std::nullopt},
      {"Body with a comment", BodyAnswer("<!-- nothing -->"), std::nullopt},
      {"further Body children ignored", BodyAnswer("<r><x><Code>1</Code></x></r><Fault/>"),
       Fields{u"1", u"", u"", u""}},
      {"no Body", Envelope("<soap:Header/>"), std::nullopt},
      {"envelope with other elements only", Envelope("<x/><!--c-->"), std::nullopt},
      {"Header after the Body",
       Envelope("<soap:Body><r><x><Code>5</Code></x></r></soap:Body><soap:Header><h "
                "soap:mustUnderstand='0'/></soap:Header>"),
       Fields{u"5", u"", u"", u""}},
      {"mustUnderstand in no namespace is not mandatory",
       Envelope("<soap:Header><h mustUnderstand='1'/></soap:Header>"
                "<soap:Body><r><x><Code>6</Code></x></r></soap:Body>"),
       Fields{u"6", u"", u"", u""}},
  };
  for (const ReadCase& c : cases) {
    // The rows share one EXPECT_EQ, so the trace is what tells which of them failed; the loop then
    // goes on to the next row.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.answer), c.expected);
  }
}

// The search for a reference's target widens step by step: the response's children, then the
// Body's, then the envelope's. In the first case both the response and the Body hold id 'a', and
// the nearer one gives "near". A target that is found replaces the referring element's own
// content, so "old" becomes "new"; without one, that content is read after all.
TEST(ReadResponse, FollowsReferencesUpward) {
  const ReadCase cases[] = {
      {"result by reference among the response's children first",
       BodyAnswer("<r><Result href='#a'/><x id='a'><Code>near</Code></x></r>"
                  "<y id='a'><Code>far</Code></y>"),
       Fields{u"near", u"", u"", u""}},
      {"result by reference in the Body",
       BodyAnswer("<r><Result href='#id1'><Code>no</Code></Result></r>"
                  "<m id='id1'><Code>7</Code><UserID href='#id2'/></m>"
                  "<n id='id2'>u&lt;1</n>"),
       Fields{u"7", u"", u"", u"u<1"}},
      {"field by reference in the envelope",
       Envelope("<soap:Body><r><x><Code href='#c'>old</Code></x></r></soap:Body>"
                "<v id='c'>new</v>"),
       Fields{u"new", u"", u"", u""}},
      {"reference without a match reads the element itself",
       ResponseAnswer("<x><Code href='#none'>self</Code></x>"), Fields{u"self", u"", u"", u""}},
      {"reference must match with the hash exactly",
       BodyAnswer("<r><x><Code href='c'>self</Code></x></r><v id='c'>other</v>"),
       Fields{u"self", u"", u"", u""}},
      {"empty href is no reference",
       BodyAnswer("<r><x href=''><Code>1</Code></x></r><v id=''><Code>2</Code></v>"),
       Fields{u"1", u"", u"", u""}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.answer), c.expected);
  }
}

TEST(ReadResponse, DecodesAsTheAnswerDeclares) {
  // The Chinese texts are written as GBK bytes, two for each character, so the source file's own
  // encoding cannot alter them. Read as UTF-8 they would not give the expected names.
  const std::string gbk =
      "<?xml version=\"1.0\" encoding=\"GBK\"?><soap:Envelope "
      "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><r><x>"
      "<Code>0</Code><CardType>\xC9\xED\xB7\xDD\xD6\xA4</CardType>"
      "<UserName>\xD5\xC5\xC8\xFD</UserName><UserID>abc</UserID></x></r>"
      "</soap:Body></soap:Envelope>";
  const Fields typical{u"0", u"身份证", u"张三", u"abc"};
  EXPECT_EQ(Read(gbk), typical);
  // The three bytes in front are the UTF-8 byte order mark, which must neither stop the parsing
  // nor show up in a field.
  EXPECT_EQ(Read("\xEF\xBB\xBF" + AspNetAnswer), typical);
}

TEST(ReadResponse, KeepsCharactersOutsideTheBasicPlane) {
  // The four UTF-8 bytes are U+20000, which takes the surrogate pair D840 DC00 in a UTF-16 string.
  // The parentheses around the expected value keep the macro from splitting it at its commas.
  EXPECT_EQ(Read(ResponseAnswer("<r><UserID>\xF0\xA0\x80\x80</UserID></r>")),
            (Fields{u"", u"", u"", u"\U00020000"}));
}

}  // namespace
