/*
 * Feeds byte strings to ParseXmlDocument and checks either the tree it returns or the text of the
 * EDOMParseError it throws. Failures mostly pass through ParseFailure, which turns the exception
 * into its message: a reason, then "\r\nLine: N\r\n", then a quote of that source line. Trees are
 * read through Root. The later tests give it costly or intrusive input: external entities, nested
 * entity expansion and elements on both sides of the attribute limit.
 */
#include "xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ErrorOf.h"
#include "Errors.h"
#include "PeakMemory.h"
#include "xml/XmlNode.h"

namespace {

// Gives an empty string when the document parses, so a test that expects a certain ending or a
// non-empty message also fails if nothing was thrown.
std::string ParseFailure(std::string_view bytes) {
  SCOPED_TRACE(bytes);
  const auto error = ErrorOf<EDOMParseError>([&] { ParseXmlDocument(bytes); });
  return error ? error->Message() : std::string();
}

// The node belongs to the document and must not outlive it. In
// NodeText(Root(ParseXmlDocument(...))) the temporary document lives until the whole expression
// ends, so NodeText still reads a live tree.
const xmlNode* Root(const XmlDocPtr& doc) { return xmlDocGetRootElement(doc.get()); }

TEST(ParseXmlDocument, FailureMessageHasReasonLineAndSourceOfTheLine) {
  const std::string message =
      ParseFailure("<a>\r\n<b>1234567890123456789012345678901234567890XYZ</c></a>");
  // The quote stops at 40 characters: the 3 of "<b>" and 37 digits.
  const std::string expectedTail = "\r\nLine: 2\r\n<b>1234567890123456789012345678901234567";
  // Without this check a shorter message would make the subtraction below wrap around, and substr
  // would throw instead of the test failing with a clear result.
  ASSERT_GT(message.size(), expectedTail.size());
  EXPECT_EQ(message.substr(message.size() - expectedTail.size()), expectedTail);
  EXPECT_NE(message.substr(0, message.size() - expectedTail.size()), "");
}

TEST(ParseXmlDocument, SourceTextCountsCharactersNotBytes) {
  const std::string line = "<x>" + std::string(10, 'a');
  std::string cjk;
  for (int i = 0; i < 30; ++i) cjk += "\xE5\xBC\xA0";  // U+5F20
  const std::string message = ParseFailure(line + cjk + "</y>");
  // The line starts with 13 ASCII characters, which leaves 27 of the 40 for three-byte ones, hence
  // 27 * 3 bytes. A limit counted in bytes would leave room for just 9 of them.
  const std::string expectedTail = "\r\nLine: 1\r\n" + line + cjk.substr(0, 27 * 3);
  ASSERT_GT(message.size(), expectedTail.size());
  EXPECT_EQ(message.substr(message.size() - expectedTail.size()), expectedTail);
}

// The line is quoted as the document's encoding decodes it, whatever that encoding is.
TEST(ParseXmlDocument, SourceTextIsDecodedFromTheDocumentsEncoding) {
  const std::string zhang = "\xE5\xBC\xA0";  // U+5F20: GBK D5 C5
  EXPECT_TRUE(ParseFailure("<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<a>\xD5\xC5</b>")
                  .ends_with("\r\nLine: 2\r\n<a>" + zhang + "</b>"));
  // The length is given because the text holds zero bytes, at the first of which a plain C string
  // would end. The bytes 20 5F are U+5F20 in little-endian order.
  EXPECT_TRUE(ParseFailure(std::string("\xFF\xFE<\0a\0>\0\x20\x5F<\0/\0b\0>\0", 18))
                  .ends_with("\r\nLine: 1\r\n<a>" + zhang + "</b>"));
}

// The quote is the line libxml2 names: lines end at LF (CR LF included), never at a lone CR, which
// is quoted as a space; a document without a declaration may start with white space, read as UTF-8 all the same.
TEST(ParseXmlDocument, SourceTextIsTheLineThatLibxml2Names) {
  const struct {
    const char* document;
    const char* tail;
  } cases[] = {
      {"\n<a>&bad;</a>", "\r\nLine: 2\r\n<a>&bad;</a>"},
      {" \t<a>&bad;</a>", "\r\nLine: 1\r\n \t<a>&bad;</a>"},
      {"<a>\r<b>x</c></a>", "\r\nLine: 1\r\n<a> <b>x</c></a>"},
      {"<a>\n\r<b>x</c></a>", "\r\nLine: 2\r\n <b>x</c></a>"},
      {"<a>\r\n\r\n<b>x</c></a>", "\r\nLine: 3\r\n<b>x</c></a>"},
      {"<a>\r\n<b>x</c>\r\r\n</a>", "\r\nLine: 2\r\n<b>x</c> "},
  };
  for (const auto& c : cases) {
    const std::string message = ParseFailure(c.document);
    EXPECT_TRUE(message.ends_with(c.tail)) << message;
  }
}

TEST(ParseXmlDocument, SourceTextEndsWhereTheBytesAreNoUtf8) {
  // In order: a continuation byte with no lead byte, a three-byte sequence without its last byte,
  // the surrogate U+D800, an overlong form of "<", and U+110000, which is past the last code
  // point. The quote stops ahead of the bad bytes, though readable text follows them.
  for (std::string_view bytes : {"<a>\x85</a>", "<a>\xE5\xBC</a>", "<a>\xED\xA0\x80</a>",
                                 "<a>\xC0\xBC</a>", "<a>\xF4\x90\x80\x80</a>"}) {
    SCOPED_TRACE(bytes);
    EXPECT_TRUE(ParseFailure(bytes).ends_with("\r\nLine: 1\r\n<a>"));
  }
}

TEST(ParseXmlDocument, ReasonThatQuotesTheDocumentEndsWhereTheQuoteCutACharacter) {
  // libxml2 quotes 50 bytes of an unfinished CDATA section; the 50th is inside U+5F20.
  const std::string message =
      ParseFailure("<a><![CDATA[" + std::string(49, 'x') + "\xE5\xBC\xA0</a>");
  // Only the part ahead of the line number is the reason. The source line quoted after it holds
  // the same x's, so it has to be cut off before the ending is compared.
  const size_t line = message.find("\r\nLine: ");
  ASSERT_NE(line, std::string::npos);
  EXPECT_TRUE(message.substr(0, line).ends_with(std::string(49, 'x'))) << message;
}

TEST(ParseXmlDocument, RefusesInputsThatAreNoDocument) {
  // The last input is well formed as plain XML but uses a prefix it never declares, and that is
  // refused too. Even the empty document must give a line number and a reason ahead of it.
  for (std::string_view bytes :
       {"", "   ", "plain text", "<a>", "<a></b>", "<a/><b/>", "<p:a xmlns:q='urn:q'/>"}) {
    SCOPED_TRACE(bytes);
    const std::string message = ParseFailure(bytes);
    EXPECT_NE(message.find("\r\nLine: "), std::string::npos);
    EXPECT_FALSE(message.starts_with("\r\n"));
  }
}

TEST(ParseXmlDocument, DropsBlankTextAndKeepsBlanksAroundText) {
  auto doc = ParseXmlDocument("<a>\r\n  <b> \t </b>\n <c>  x y  </c><d><![CDATA[ ]]></d>\n</a>");
  const xmlNode* a = Root(doc);
  // White space between elements goes, and so does the blank that is the whole content of b, which
  // leaves it empty. A blank CDATA section is kept.
  EXPECT_EQ(ChildrenMarkup(a), "<b/><c>  x y  </c><d><![CDATA[ ]]></d>");
}

TEST(ParseXmlDocument, TakesTheEncodingFromTheDocument) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::string zhang = "\xE5\xBC\xA0";  // U+5F20 in UTF-8
  const Case cases[] = {
      {"GBK declared", "<?xml version=\"1.0\" encoding=\"GBK\"?><a>\xD5\xC5</a>"},
      {"GB2312 declared", "<?xml version=\"1.0\" encoding=\"gb2312\"?><a>\xD5\xC5</a>"},
      {"no declaration", "<a>" + zhang + "</a>"},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF<a>" + zhang + "</a>"},
      {"UTF-16LE byte-order mark", std::string("\xFF\xFE<\0a\0>\0\x20\x5F<\0/\0a\0>\0", 18)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NodeText(Root(ParseXmlDocument(c.bytes))), zhang);
  }
}

TEST(ParseXmlDocument, TwoByteCharactersSurviveTheDecoderReadingInPieces) {
  // An odd number of bytes ahead makes the pieces end inside a character.
  std::string gbk, utf8;
  for (int i = 0; i < 20000; ++i) {
    gbk += "\xD5\xC5";
    utf8 += "\xE5\xBC\xA0";
  }
  // Comparing the full 20000 characters shows one that was lost or garbled where two pieces meet.
  EXPECT_EQ(NodeText(Root(ParseXmlDocument("<?xml version=\"1.0\" encoding=\"GBK\"?><a>x" + gbk +
                                           "</a>"))),
            "x" + utf8);
}

TEST(ParseXmlDocument, BytesTheDeclaredEncodingCannotDecodeAreTheReasonAndNotPrinted) {
  // Text already buffered must leave before the descriptor is switched, or it would land in the
  // capture file and count as output of the parser.
  fflush(stderr);
  const int savedStderr = dup(STDERR_FILENO);
  std::FILE* captured = std::tmpfile();
  ASSERT_NE(captured, nullptr);
  // From here descriptor 2 shares its file offset with `captured`, so whatever is written to
  // stderr moves that offset on from 0, which the ftell below reads.
  dup2(fileno(captured), STDERR_FILENO);
  // The long text makes the decoder fail while the parser refills its input.
  std::vector<std::string> messages;
  for (const size_t length : {1, 4000}) {
    messages.push_back(ParseFailure("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a>" +
                                    std::string(length, 'x') + "\x85\x85</a>"));
  }
  // Flushed while stderr still points at the capture file, so that buffered output is counted
  // there.
  fflush(stderr);
  dup2(savedStderr, STDERR_FILENO);
  close(savedStderr);
  EXPECT_EQ(std::ftell(captured), 0) << "libxml2 wrote to stderr";
  std::fclose(captured);
  for (const std::string& message : messages) {
    // libxml2's words for it, in 2.9 and in later versions.
    EXPECT_TRUE(message.starts_with("input conversion failed") ||
                message.starts_with("Invalid bytes in character encoding"))
        << message;
    EXPECT_NE(message.find("\r\nLine: 1\r\n"), std::string::npos) << message;
  }
}

TEST(ParseXmlDocument, ResolvesCharacterAndInternalEntityReferences) {
  auto doc =
      ParseXmlDocument("<!DOCTYPE a [<!ENTITY who 'Zhang'>]><a>&amp;&lt;&#x5F20;&#13;&who;</a>");
  const xmlNode* a = Root(doc);
  // The CR written as &#13; survives, since line-end normalisation applies to literal CRs and not
  // to character references.
  EXPECT_EQ(NodeText(a), "&<\xE5\xBC\xA0\rZhang");
  ASSERT_NE(a->children, nullptr);
  EXPECT_EQ(a->children->next, nullptr) << "one text node expected";
}

TEST(ParseXmlDocument, NeverReadsAnExternalEntityOrDtd) {
  const std::string secretPath = testing::TempDir() + "xml_external_entity_secret.txt";
  // The file really exists, so a parser that followed the reference would find the text. The
  // temporary stream closes at the end of this statement, which puts the text on disk before the
  // parse.
  std::ofstream(secretPath) << "TOP-SECRET";
  const std::string document = "<!DOCTYPE a SYSTEM 'file://" + secretPath +
                               "' [<!ENTITY secret SYSTEM 'file://" + secretPath +
                               "'>]><a>&secret;</a>";
  std::string text;
  // Both outcomes are accepted, a parsed tree or a refusal, as long as neither the content nor the
  // message holds the file's text.
  try {
    text = NodeText(Root(ParseXmlDocument(document)));
  } catch (const EDOMParseError& e) {
    text = e.Message();
  }
  EXPECT_EQ(text.find("TOP-SECRET"), std::string::npos) << text;
  std::remove(secretPath.c_str());
}

TEST(ParseXmlDocument, BillionLaughsFailsFastInLittleMemory) {
  std::string document = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
  document += "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">";
  // Each level holds ten references to the one below, so lol9 stands for 10^9 copies of "lol",
  // about 3 GB if expanded in full.
  for (int i = 2; i <= 9; ++i) {
    const std::string prev = "&lol" + std::to_string(i - 1) + ";";
    std::string value;
    for (int k = 0; k < 10; ++k) value += prev;
    document += "<!ENTITY lol" + std::to_string(i) + " \"" + value + "\">";
  }
  document += "]><lolz>&lol9;</lolz>";
  // Taken once the document is built, so the difference below is what the parse adds to the peak;
  // 64 * 1024 KiB is 64 MiB.
  const long long before = PeakMemoryKiB();
  EXPECT_FALSE(ParseFailure(document).empty());
  EXPECT_LT(PeakMemoryKiB() - before, 64 * 1024) << "peak grew by KiB";
}

}  // namespace

namespace {

// " a0='v' a1='v' ..." with `count` attributes named `prefix` and a number.
std::string Attributes(int count, const std::string& prefix = "a") {
  std::string text;
  for (int i = 0; i < count; ++i) text += " " + prefix + std::to_string(i) + "='v'";
  return text;
}

// `text` (ASCII) as UTF-16, little or big endian.
std::string Utf16(std::string_view text, bool bigEndian) {
  // Adds no byte-order mark; a caller that wants one puts it in front.
  std::string wide;
  for (const char c : text) wide += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  return wide;
}

}  // namespace

// libxml2's work on one element grows with the square of its attributes: an element over the
// limit fails before libxml2 reads it, however the document is encoded or where the attributes
// come from.
TEST(ParseXmlDocument, ElementWithTooManyAttributesFails) {
  const std::string crowded = "<r" + Attributes(100000) + "/>";
  const std::string xmlns = "<r" + Attributes(100000, "xmlns:p") + "/>";
  const std::string utf16 = "<?xml version='1.0' encoding='UTF-16'?>\n" + crowded;
  struct Case {
    const char* name;
    std::string document;
    int line;
  };
  // The quotes inside comments and the lone apostrophe in an entity value open no quoted string; a
  // scan that took them for one could run past the crowded element. In the entity case the "<" is
  // written &#60;, so the element appears only when the entity is expanded. In the last case <r/>
  // has no attributes of its own and gets them from the ATTLIST.
  const std::vector<Case> cases = {
      {.name = "attributes", .document = "<a>\n" + crowded + "</a>", .line = 2},
      {.name = "namespace declarations", .document = xmlns, .line = 1},
      {.name = "UTF-16 with a byte-order mark",
       .document = "\xFF\xFE" + Utf16(utf16, false),
       .line = 2},
      {.name = "UTF-16 without one", .document = Utf16(utf16, true), .line = 2},
      {.name = "after a comment and a declaration holding quotes",
       .document = "<!DOCTYPE r [<!-- it's --><!ENTITY e \"'\">]><!-- don't -->\n" + crowded,
       .line = 2},
      {.name = "in an entity's text, written as character references",
       .document = "<!DOCTYPE r [\n<!ENTITY e \"&#60;e" + Attributes(100000) +
                   "/&#62;\">]><r>&e;</r>",
       .line = 2},
      {.name = "declared as defaults",
       .document = "<!DOCTYPE r [\n<!ATTLIST r" +
                   [] {
                     std::string list;
                     for (int i = 0; i < 100000; ++i)
                       list += " a" + std::to_string(i) + " CDATA 'v'";
                     return list;
                   }() +
                   ">]><r/>",
       .line = 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message = ParseFailure(c.document);
    EXPECT_TRUE(message.starts_with("Element with more than 1000 attributes\r\nLine: " +
                                    std::to_string(c.line) + "\r\n"))
        << message;
  }
}

TEST(ParseXmlDocument, AttributesUpToTheLimitAndMarkupThatHoldsNoneParse) {
  const std::string many = "<r" + Attributes(1000) + "/>";
  const std::string signs(5000, '=');
  // Namespace declarations count with the attributes, so 990 and 10 reach exactly 1000, which
  // still parses. The other documents hold runs of 5000 "=" in CDATA, a comment, a processing
  // instruction, text, an entity value and an attribute value, so counting "=" alone must not be
  // enough to refuse them.
  for (const std::string& document :
       {many, "<r" + Attributes(990) + Attributes(10, "xmlns:p") + "/>",
        "<r><![CDATA[<x " + signs + "]]><!-- <x " + signs + " --><?pi " + signs + "?>" + signs +
            "</r>",
        "<!DOCTYPE r [<!ENTITY e '" + signs + "'>]><r a='" + signs + "'>&e;</r>"}) {
    EXPECT_NO_THROW(ParseXmlDocument(document)) << document.substr(0, 60);
  }
}
