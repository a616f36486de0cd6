#include "soap/MimeCut.h"

#include <gtest/gtest.h>

#include <string>

#include "ErrorOf.h"
#include "Errors.h"
#include "SoapAnswers.h"
#include "soap/TOPToSoapDomConvert.h"

namespace {

constexpr std::string_view B = "MIME_boundary";

TEST(FirstMimePartBody, CutsTheFirstPart) {
  struct Case {
    const char* name;
    std::string answer;
    std::string body;
  };
  const Case cases[] = {
      {"closed by --B CR LF",
       "--MIME_boundary\r\nContent-Type: text/xml\r\n\r\n<a/>\r\n--MIME_boundary\r\nX: y\r\n\r\n"
       "att\r\n--MIME_boundary--",
       "<a/>\r\n"},
      {"blank lines before, opening line not compared",
       "\r\n\r\n--other\r\nContent-Type: text/xml\r\n\r\n<a/>\r\n--MIME_boundary--", "<a/>\r\n"},
      {"closed by --B-- CR LF", "--b\r\nA: 1\r\n\r\nx\r\ny\r\n--MIME_BOUNDARY--\r\n", "x\r\ny\r\n"},
      {"closed by B alone", "--b\r\nA: 1\r\n\r\nx\r\nmime_boundary", "x\r\n"},
      {"closed by B CR LF", "--b\r\nA: 1\r\n\r\nx\r\nMIME_boundary\r\nrest", "x\r\n"},
      {"--B at the very end is no boundary line, B alone later is",
       "--b\r\nA: 1\r\n\r\nx\r\n--MIME_boundary-\r\nMIME_boundary", "x\r\n--MIME_boundary-\r\n"},
      {"empty body", "--b\r\nA: 1\r\n\r\n--MIME_boundary\r\n", ""},
      {"no header lines", "--b\r\n\r\n<a/>\r\n--MIME_boundary--", ""},
      {"only the opening line", "--b", ""},
      {"Content-Length", "--b\r\ncontent-length: 4\r\n\r\n<a/>tail", "<a/>"},
      {"Content-Length exactly the rest", "--b\r\nA: 1\r\nCONTENT-LENGTH: 3\r\n\r\nabc", "abc"},
      {"Content-Length 0", "--b\r\nContent-Length: 0\r\n\r\nabc", ""},
      {"Content-Length negative", "--b\r\nContent-Length: -5\r\n\r\nabc", ""},
      {"header without ': ' is skipped", "--b\r\nContent-Length:3\r\n\r\nabcd\r\n--MIME_boundary--",
       "abcd\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FirstMimePartBody(c.answer, B), c.body);
  }
}

TEST(FirstMimePartBody, Failures) {
  struct Case {
    const char* name;
    std::string answer;
    std::string message;
    bool convertError = false;
  };
  const Case cases[] = {
      {.name = "no closing boundary",
       .answer = "--b\r\nA: 1\r\n\r\n<a/>\r\n",
       .message = "Error reading from Mime Request Stream"},
      {.name = "header lines up to the end",
       .answer = "--b\r\nA: 1",
       .message = "Error reading from Mime Request Stream"},
      {.name = "too few bytes",
       .answer = "--b\r\nContent-Length: 5\r\n\r\nabcd",
       .message = "Insufficient data for Content-Length"},
      {.name = "no number",
       .answer = "--b\r\nContent-Length: 12a\r\n\r\nabc",
       .message = "'12a' is not a valid integer value",
       .convertError = true},
      {.name = "empty number",
       .answer = "--b\r\nContent-Length: \r\n\r\nabc",
       .message = "'' is not a valid integer value",
       .convertError = true},
      {.name = "bytes beyond ASCII, read as ISO-8859-1",
       .answer = "--b\r\nContent-Length: 1\xB2\xFF\r\n\r\nabc",
       .message = "'1\xC2\xB2\xC3\xBF' is not a valid integer value",
       .convertError = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = [&] { FirstMimePartBody(c.answer, B); };
    const std::optional<Exception> error =
        c.convertError ? std::optional<Exception>(ErrorOf<EConvertError>(read))
                       : ErrorOf<Exception>(read, true);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message(), c.message);
  }
}

TEST(FirstMimePartBody, FirstPartReadsLikeTheEnvelopeAlone) {
  const std::string answer =
      "--MIME_boundary\r\nContent-Type: text/xml; charset=UTF-8\r\n"
      "Content-ID: <root>\r\n\r\n" +
      AspNetAnswer + "\r\n--MIME_boundary--\r\n";
  TOPToSoapDomConvert converter;
  const auto alone = converter.ReadResponse(AspNetAnswer);
  const auto cut = converter.ReadResponse(FirstMimePartBody(answer, B));
  ASSERT_TRUE(alone && cut);
  EXPECT_EQ(cut->UserName, alone->UserName);
  EXPECT_EQ(cut->CardType, u"身份证");
}

}  // namespace
