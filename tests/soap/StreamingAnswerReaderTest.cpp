// The streaming reader against the tree reader: each answer is either taken by the streaming
// reader, with the tree reader's outcome, or left to the tree reader, as the case says.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "ReaderOutcome.h"
#include "SoapAnswers.h"
#include "soap/StreamingAnswerReader.h"
#include "soap/UserAuthResponse.h"
#include "soap/Utf16Text.h"

namespace {

// `text` as ASCII, every other unit written as \uXXXX, and its length.
std::string Printable(const std::u16string& text) {
  std::string out;
  for (const char16_t c : text) {
    char unit[8];
    std::snprintf(unit, sizeof unit, "\\u%04X", static_cast<unsigned>(c));
    out += c < 0x80 ? std::string(1, static_cast<char>(c)) : std::string(unit);
  }
  return out + "(" + std::to_string(text.size()) + ")";
}

// The streaming outcome of `read` with its fields readable, or "declined" when it leaves the
// answer to the tree reader.
template <typename Read>
std::string OrDeclined(Read read) {
  return OutcomeUnlessDeclined(read, Printable).value_or("declined");
}

// The tree reader's outcome with its fields readable.
std::string TreeOutcome(std::string_view answer) {
  return Outcome([&] { return ReadUserAuthResponse(answer); }, Printable);
}

std::string StreamingOutcome(const std::string& answer,
                             std::size_t copiedLimit = CopiedAnswerLimit) {
  return OrDeclined([&] { return ReadCommonAnswer(answer, copiedLimit); });
}

std::string GivenBackOutcome(std::string& answer) {
  return OrDeclined([&] { return ReadCommonAnswerGivingBack(answer, 0); });
}

struct AnswerCase {
  const char* name;
  std::string answer;
  bool streamed = true;  // taken by the streaming reader
};

// Characters beyond ASCII on both sides of the parser's 4000-byte pieces.
std::string LongChineseText() {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "张三&amp;";
  return text;
}

// Header entries of as many names, all different.
std::string ManyNames(int count) {
  std::string entries;
  for (int i = 0; i < count; ++i) entries += "<n" + std::to_string(i) + "/>";
  return Envelope("<soap:Header>" + entries + "</soap:Header><soap:Body/>");
}

// The cases run one after the other on one thread, so each answer is read with the parser
// context the answer before it left, whether that one was taken, declined or malformed.
TEST(StreamingAnswerReader, TakesTheCommonShapesAndLeavesTheRestToTheTreeReader) {
  const AnswerCase cases[] = {
      {.name = "typical", .answer = AspNetAnswer},
      {.name = "blank text around, a second Code, fields in another order",
       .answer = ResponseAnswer("\r\n <R> <UserID>\r\n</UserID><x a='1'><Code>9</Code></x>"
                                "<Code> 0 &#13;</Code><Code>1</Code></R> ")},
      {.name = "named result among others",
       .answer = ResponseAnswer("<a><Code>1</Code></a><RESULT><Code>2</Code></RESULT>"
                                "<Return><Code>3</Code></Return>")},
      {.name = "two unnamed children", .answer = ResponseAnswer("<a/><b/>")},
      {.name = "empty response", .answer = ResponseAnswer("")},
      {.name = "empty body", .answer = BodyAnswer("<!-- none -->")},
      {.name = "header entry with any mustUnderstand",
       .answer = Envelope("<soap:Header><h soap:mustUnderstand='x'/></soap:Header><soap:Body/>"),
       .streamed = false},
      {.name = "header entries", .answer = Envelope("<soap:Header><h a='1'/></soap:Header><soap:Body/>")},
      {.name = "long field", .answer = ResponseAnswer("<R><UserName>" + LongChineseText() +
                                                      "</UserName></R>")},
      {.name = "fault", .answer = BodyAnswer("<soap:Fault><faultcode>soap:Server</faultcode>"
                                             "<faultstring>a &amp; b</faultstring>"
                                             "<faultactor/><soap:detail /></soap:Fault>")},
      {.name = "fault with CDATA and a later faultstring",
       .answer = BodyAnswer("<f:Fault xmlns:f='urn:x'><FaultString>1</FaultString><faultstring> "
                            "<![CDATA[<b>]]> </faultstring></f:Fault>")},
      {.name = "fault with a detail", .answer = BodyAnswer("<Fault><detail><e/></detail></Fault>"),
       .streamed = false},
      {.name = "fault with markup in its string",
       .answer = BodyAnswer("<Fault><faultstring>a<b/></faultstring></Fault>"), .streamed = false},
      {.name = "reference", .answer = ResponseAnswer("<R href='#1'/><x id='1'><Code>1</Code></x>"),
       .streamed = false},
      {.name = "CDATA in a field", .answer = ResponseAnswer("<R><Code><![CDATA[1]]></Code></R>"),
       .streamed = false},
      {.name = "markup in a field", .answer = ResponseAnswer("<R><Code>1<!--c--></Code></R>"),
       .streamed = false},
      {.name = "mustUnderstand",
       .answer = Envelope("<soap:Header><h soap:mustUnderstand='1'/></soap:Header><soap:Body/>"),
       .streamed = false},
      {.name = "second Body", .answer = Envelope("<soap:Body/><soap:Body/>"), .streamed = false},
      {.name = "no Body", .answer = Envelope("<soap:Header/>"), .streamed = false},
      {.name = "DOCTYPE",
       .answer = "<!DOCTYPE e [<!ENTITY x 'y'>]>" + ResponseAnswer("<R><Code>&x;</Code></R>"),
       .streamed = false},
      {.name = "malformed", .answer = ResponseAnswer("<R>"), .streamed = false},
      {.name = "empty", .answer = "", .streamed = false},
      {.name = "another document element", .answer = "<Envelope/>", .streamed = false},
      {.name = "typical after a declined one", .answer = AspNetAnswer},
      {.name = "more names than a kept context keeps", .answer = ManyNames(2000)},
      {.name = "typical after many names", .answer = AspNetAnswer},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string tree = TreeOutcome(c.answer);
    EXPECT_EQ(StreamingOutcome(c.answer), c.streamed ? tree : "declined");
  }
}

// `text` repeated until it is at least `size` bytes long.
std::string Repeated(std::string_view text, std::size_t size) {
  std::string out;
  while (out.size() < size) out += text;
  return out;
}

// `answer` (UTF-8, characters of the basic plane) as UTF-16LE with a byte-order mark.
std::string Utf16LittleEndian(const std::string& answer) {
  std::string out = "\xFF\xFE";
  for (const char16_t unit : Utf8ToUtf16(answer)) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
  }
  return out;
}

std::string Latin1Answer(std::string_view fields) {
  std::string answer = RecordAnswer(fields);
  answer.replace(answer.find("utf-8"), 5, "ISO-8859-1");
  return answer;
}

// Every answer read as a large one, its fields kept as ranges of its bytes: from the caller's
// bytes, and from bytes handed over, whose pages are given back while the fields are converted.
TEST(StreamingAnswerReader, LargeAnswersGiveTheTreeReadersOutcome) {
  const std::string wide = Repeated("é张𠀀x", 20000);  // characters across pieces and pages
  const std::string ascii = Repeated("0123456789", 3 * 4096);
  const AnswerCase cases[] = {
      {.name = "typical", .answer = AspNetAnswer},
      {.name = "references",
       .answer = PersonAnswer("a &amp; b &#x5F20;&#24352; &lt;c&gt; " + ascii + "&quot;" + ascii)},
      {.name = "CR LF and lone CR", .answer = PersonAnswer(ascii + "a\r\nb\rc\r\n" + ascii)},
      {.name = "CDATA", .answer = PersonAnswer(ascii + "<![CDATA[x]]>"), .streamed = false},
      {.name = "characters beyond ASCII", .answer = PersonAnswer(wide, wide)},
      {.name = "byte-order mark", .answer = "\xEF\xBB\xBF" + PersonAnswer(wide, ascii)},
      {.name = "ISO-8859-1 with bytes beyond ASCII",
       .answer = Latin1Answer("<Code>\xE9\xE9</Code><CardType>" + ascii + "</CardType>"
                              "<UserName>caf\xE9 " + ascii + "</UserName><UserID>1</UserID>")},
      {.name = "UTF-16", .answer = Utf16LittleEndian(PersonAnswer(wide, ascii))},
      {.name = "fields in another order, one twice, one empty, one blank",
       .answer = RecordAnswer("<UserID>" + ascii + "</UserID><CardType/><UserName>\r\n \t"
                              "</UserName><Code>" + wide + "</Code><Code>2</Code>")},
      {.name = "named result among others",
       .answer = ResponseAnswer("<a><Code>" + ascii + "</Code></a><Result><Code>" + wide +
                                "</Code></Result>")},
      {.name = "fault", .answer = BodyAnswer("<soap:Fault><faultcode>soap:Server</faultcode>"
                                             "<faultstring>" + ascii + "</faultstring>"
                                             "</soap:Fault>")},
      {.name = "malformed", .answer = PersonAnswer(ascii + "<"), .streamed = false},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string expected = c.streamed ? TreeOutcome(c.answer) : "declined";
    EXPECT_EQ(StreamingOutcome(c.answer, 0), expected);
    std::string handed = c.answer;
    EXPECT_EQ(GivenBackOutcome(handed), expected);
  }
}

// libxml2 decodes a copy in a declared encoding only as far as it did on switching to it: an
// answer whose envelope ends there and goes on after it was never read to its end.
TEST(StreamingAnswerReader, LeavesAnAnswerNotDecodedToItsEndToTheTreeReader) {
  const std::string answer =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><soap:Envelope "
      "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body/></soap:Envelope>" +
      std::string(200, ' ') + "<extra/>";
  EXPECT_EQ(StreamingOutcome(answer), "declined");
  EXPECT_NE(TreeOutcome(answer).find("Extra content"), std::string::npos);
}

}  // namespace
