/*
 * Compares, byte for byte, what three writers make of one call's outcome: a line of tab-separated
 * fields, a line of JSON and a block of labelled text. An outcome takes one of three forms: a
 * record, a failure with its kind and message, or neither, when the answer held no record. Helpers
 * build the first two, the tests write out the third, and each writer is given all three.
 */
#include <gtest/gtest.h>

#include "Records.h"

namespace {

CallOutcome Answered(std::string authId, RecordFields fields) {
  return {.authId = std::move(authId), .record = std::move(fields), .failure = {}};
}

CallOutcome Failed(std::string authId, std::string kind, std::string message) {
  return {.authId = std::move(authId), .record = {}, .failure = CallFailure{kind, message}};
}

// In the order of the output columns: code, card type, name, ID.
const RecordFields Person = {"0", "身份证", "张三", "110101199003070011"};

}  // namespace

TEST(TsvRecord, SevenFieldsWithTabLineEndsAndBackslashEscaped) {
  EXPECT_EQ(TsvRecord(Answered("10001", Person)), "10001\t0\t身份证\t张三\t110101199003070011\t\t\n");
  // The backslash is doubled so that an escaped tab can be told from a backslash followed by a t.
  EXPECT_EQ(TsvRecord(Answered("a\tb\\c", {"\r\n", "", "", "x\ty"})),
            "a\\tb\\\\c\t\\r\\n\t\t\tx\\ty\t\t\n");
  EXPECT_EQ(TsvRecord({.authId = "null", .record = {}, .failure = {}}), "null\t\t\t\t\t\t\n");
  // Four empty record fields stand before the kind, so a failed line has six tabs like the others.
  EXPECT_EQ(TsvRecord(Failed("fault", "ERemotableException", "a\nb\t(c)")),
            "fault\t\t\t\t\tERemotableException\ta\\nb\\t(c)\n");
}

TEST(JsonRecord, OneObjectPerLineWithEveryRequiredEscape) {
  EXPECT_EQ(JsonRecord(Answered("10001", Person)),
            R"({"AuthID":"10001","record":true,"Code":"0","CardType":"身份证","UserName":"张三",)"
            R"("UserID":"110101199003070011"})"
            "\n");
  // Slash and 0x7f pass as they are. The expected text is broken around 0x7f because a raw string
  // does not read escapes.
  EXPECT_EQ(JsonRecord(Answered("\"\\/\x01\x1f\x7f", {"\b\f\n\r\t", "", "", "𠀀"})),
            R"({"AuthID":"\"\\/\u0001\u001f)"
            "\x7f"
            R"(","record":true,"Code":"\u0008\u000c\n\r\t","CardType":"","UserName":"",)"
            R"("UserID":"𠀀"})"
            "\n");
  EXPECT_EQ(JsonRecord({.authId = "null", .record = {}, .failure = {}}),
            R"({"AuthID":"null","record":false,"Code":"","CardType":"","UserName":"","UserID":""})"
            "\n");
  EXPECT_EQ(JsonRecord(Failed("x", "ESOAPHTTPException", "Not \"Found\".")),
            R"({"AuthID":"x","error":{"kind":"ESOAPHTTPException","message":"Not \"Found\"."}})"
            "\n");
}

TEST(TextRecord, LabelsTheFieldsOneALineOrGivesTheError) {
  EXPECT_EQ(TextRecord(Answered("10001", Person)),
            "AuthID:   10001\nCode:     0\nCardType: 身份证\nUserName: 张三\n"
            "UserID:   110101199003070011\n");
  EXPECT_EQ(TextRecord({.authId = "null", .record = {}, .failure = {}}),
            "AuthID:   null\nCode:     \nCardType: \nUserName: \nUserID:   \n");
  // The text form leaves out the failure's kind.
  EXPECT_EQ(TextRecord(Failed("fault", "ERemotableException", "No.")),
            "AuthID:   fault\nError:    No.\n");
}
