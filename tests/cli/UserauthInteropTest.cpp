// userauth as a process against the real ASP.NET service.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "AspNetPeer.h"
#include "UserauthProcess.h"

namespace {

// Runs before main, as the initializer of a namespace-scope variable. The tests share this one
// service, so they compare its request counts with those taken at their own start.
AspNetPeer* const peer = AspNetPeer::Register();

using Args = std::vector<std::string>;

// Puts the WSDL location in front, so `args` may hold options, AuthIDs or both.
UserauthEnd Userauth(Args args, const std::string& input = {}) {
  args.insert(args.begin(), {"--wsdl-location", peer->WsdlUrl()});
  return RunUserauth(args, input);
}

// The TSV line of an AuthID the service does not know: it sends the text back as the UserID.
std::string UnknownLine(const std::string& authId) {
  // The text fills both the first and the UserID column, so it must be passed as TSV shows it: a
  // tab as a backslash and a t.
  return authId + "\t1\t未知\t未登记\t" + authId + "\t\t\n";
}

// Each line keeps its newline, and text after the last newline is dropped: "a\nb\nc" gives "a\n"
// and "b\n". A count of lines is thus a count of finished ones.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1)
    lines.push_back(text.substr(start, end - start + 1));
  return lines;
}

std::string Hex(std::string_view bytes) {
  std::string hex;
  char digits[3];
  for (const char c : bytes) {
    // The cast matters where char is signed: the byte e5 would widen to ffffffe5, and the
    // three-byte buffer would keep only "ff".
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(c));
    hex += digits;
  }
  return hex;
}

// What check_json_lines.py makes of `jsonLines`.
std::string CheckedByPython(const std::string& jsonLines) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("userauth-json-" + std::to_string(getpid()) + ".txt");
  // The unnamed stream closes the file here, before the checker reads it.
  std::ofstream(file, std::ios::binary) << jsonLines;
  const std::string command = "python3 '" AUTH_TEST_DATA_DIR "/check_json_lines.py' < '" +
                              file.string() + "'";
  std::string checked;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    for (size_t got; (got = fread(chunk, 1, sizeof chunk, pipe)) > 0;) checked.append(chunk, got);
    // A checker that fails leaves a mark in the text, so the comparison fails even if its output
    // was right. If it could not be started, the text stays empty and matches no expected lines.
    if (pclose(pipe) != 0) checked += "(checker failed)";
  }
  std::filesystem::remove(file);
  return checked;
}

// Runs userauth in TSV with `input` on a standard input left open, and sends it SIGINT once it
// has written `lines` lines (an end of status -1 when it never did).
UserauthEnd InterruptedAfter(const std::string& input, size_t lines) {
  UserauthProcess process({"--wsdl-location", peer->WsdlUrl(), "--format", "tsv"});
  process.Type(input);
  // Waits for whole lines, so the signal is sent only after that many calls have been answered.
  if (!process.WaitFor([lines](const std::string& out, const std::string&) {
        return LinesOf(out).size() >= lines;
      }))
    return {.status = -1, .out = process.Out(), .err = process.Err()};
  process.Interrupt();
  return process.Finish();
}

}  // namespace

TEST(UserauthInterop, ABatchOfAThousandIsExactOnOneConnectionWithOneWsdlFetch) {
  const size_t getsBefore = peer->ClientRequests("GET").size();
  const size_t postsBefore = peer->ClientRequests("POST").size();
  std::string input, expected;
  for (int i = 1; i <= 1000; ++i) {
    // Every hundredth AuthID is a registered person, the rest are unknown. Odd lines end in LF and
    // even ones in CR LF; a CR left on an AuthID would come back in the UserID and spoil the
    // match.
    const std::string authId = i % 100 == 0 ? "10002" : "id-" + std::to_string(i);
    input += authId + (i % 2 ? "\n" : "\r\n");
    expected += authId == "10002" ? "10002\t0\t身份证\t李梅\t310104198511110026\t\t\n"
                                  : UnknownLine(authId);
  }
  const UserauthEnd end = Userauth({"--format", "tsv"}, input);
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(end.err, "");
  EXPECT_EQ(end.out, expected);

  const std::vector<std::string> posts = peer->ClientRequests("POST", postsBefore + 1000);
  ASSERT_EQ(posts.size(), postsBefore + 1000);
  std::set<std::string> connections;
  for (size_t i = postsBefore; i < posts.size(); ++i)
    connections.insert(AspNetPeer::ConnectionOf(posts[i]));
  // The set holds each connection once, so a size of 1 means that the thousand requests shared it.
  EXPECT_EQ(connections.size(), 1u);
  EXPECT_EQ(peer->ClientRequests("GET").size(), getsBefore + 1);
}

TEST(UserauthInterop, TextsSurviveTheRoundTripEscapedInTsv) {
  const UserauthEnd end = Userauth({"--format", "tsv", "a&b<c>'\"é张𠀀", "tab\there", "cr\rin"});
  EXPECT_EQ(end.status, 0) << end.err;
  // The service's XML writer puts a received CR back raw, which XML parsers read as LF.
  EXPECT_EQ(end.out, UnknownLine("a&b<c>'\"é张𠀀") + UnknownLine("tab\\there") +
                         "cr\\rin\t1\t未知\t未登记\tcr\\nin\t\t\n");
}

TEST(UserauthInterop, JsonLinesParseInPythonAndRoundTripTheTexts) {
  // Besides the texts to be escaped, the list has a character XML cannot carry, the two AuthIDs
  // that the service answers with no record and with a fault, and an empty one.
  const Args texts = {"a&b<c>'\"é张𠀀", "tab\there", "back\\slash", "nl\nx", "\x01", "null",
                      "fault", ""};
  Args args = {"--format", "json"};
  args.insert(args.end(), texts.begin(), texts.end());
  const UserauthEnd end = Userauth(args);
  // The control character and the fault fail. An answer without a record is no failure.
  EXPECT_EQ(end.status, 1);
  std::string expected;
  // The checker prints the AuthID in hex, the UserID in hex and the outcome. A missing UserID
  // leaves two spaces in a row, and the empty text, which does get a record, leaves both places
  // empty.
  for (const std::string& text : {texts[0], texts[1], texts[2], texts[3]})
    expected += Hex(text) + " " + Hex(text) + " record\n";
  expected += "01  Exception\n";  // U+0001 cannot be sent in XML
  expected += Hex("null") + "  no-record\n" + Hex("fault") + "  ERemotableException\n";
  expected += "  record\n";
  EXPECT_EQ(CheckedByPython(end.out), expected) << end.out;
}

TEST(UserauthInterop, AFaultFailsItsOwnLineAndTheBatchGoesOn) {
  const UserauthEnd tsv = Userauth({"--format", "tsv"}, "10001\nfault\nnext\n");
  EXPECT_EQ(tsv.status, 1);
  EXPECT_EQ(tsv.out, "10001\t0\t身份证\t张三\t110101199003070011\t\t\n"
                     "fault\t\t\t\t\tERemotableException\t"
                     "认证服务暂时不可用。\\n请稍后再试。\\n(AuthID: fault)\n" +
                         UnknownLine("next"));
  EXPECT_EQ(tsv.err, "");

  // In the text form the fault goes to standard error, so on standard output the block for "null"
  // follows the one for 10001 with a single blank line between them.
  const UserauthEnd text = Userauth({}, "10001\nfault\nnull\n");
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(text.out,
            "AuthID:   10001\nCode:     0\nCardType: 身份证\nUserName: 张三\n"
            "UserID:   110101199003070011\n\n"
            "AuthID:   null\nCode:     \nCardType: \nUserName: \nUserID:   \n");
  EXPECT_EQ(text.err, "AuthID:   fault\nError:    认证服务暂时不可用。\n请稍后再试。\n(AuthID: fault)\n");
}

TEST(UserauthInterop, ALineThatIsNotUtf8IsRefusedByNumberAndTheOthersAreCalled) {
  const size_t postsBefore = peer->ClientRequests("POST").size();
  // The bytes FF and FE never occur in UTF-8, and each is shown as one U+FFFD. The last line has
  // no ending and is called all the same.
  const UserauthEnd end = Userauth({"--format", "tsv"}, "one\ntwo\nth\xFF\xFEree\nfour");
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.out, UnknownLine("one") + UnknownLine("two") +
                         "th\uFFFD\uFFFDree\t\t\t\t\tException\t"
                         "Line 3 is not UTF-8; nothing was sent for it.\n" +
                         UnknownLine("four"));
  // Four lines but three requests: the refused one never reached the service.
  EXPECT_EQ(peer->ClientRequests("POST", postsBefore + 3).size(), postsBefore + 3);
}

TEST(UserauthInterop, CtrlCEndsAfterTheCallUnderWayWithOnlyWholeLines) {
  std::string input;
  // Far more lines than the 20 waited for, so the signal arrives with most of the batch still to
  // do.
  for (int i = 0; i < 20000; ++i) input += "id-" + std::to_string(i) + "\n";
  const UserauthEnd end = InterruptedAfter(input, 20);
  // 128 plus 2, the number of SIGINT, as shells report a program ended by it.
  EXPECT_EQ(end.status, 130);
  const std::vector<std::string> lines = LinesOf(end.out);
  EXPECT_TRUE(end.out.ends_with('\n'));
  EXPECT_LT(lines.size(), 20000u);
  // Checked from id-0 upwards, so the output must be the start of the full batch, with no gap and
  // nothing out of order.
  for (size_t i = 0; i < lines.size(); ++i)
    ASSERT_EQ(lines[i], UnknownLine("id-" + std::to_string(i)));
}

TEST(UserauthInterop, CtrlCWhileWaitingForInputEndsAtOnce) {
  // Both lines are answered by the time of the signal, so the program has nothing left but to wait
  // for more input.
  const UserauthEnd end = InterruptedAfter("one\ntwo\n", 2);  // standard input stays open
  EXPECT_EQ(end.status, 130);
  EXPECT_EQ(end.out, UnknownLine("one") + UnknownLine("two"));
}

TEST(UserauthInterop, UsageAnswersAndRefusals) {
  // RunUserauth is called directly here, as these command lines are meant to end without a WSDL
  // location.
  const UserauthEnd version = RunUserauth({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "userauth 1.0.0\n");
  const UserauthEnd help = RunUserauth({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: userauth [OPTIONS] [AUTHID...]\n")) << help.out;
  for (const Args& args : {Args{"--format", "xml", "x"}, Args{"--bogus"},
                           Args{"--target-namespace", "urn:x", "x"}}) {
    const UserauthEnd refused = RunUserauth(args);
    // A refused command line has a status of its own, 2, apart from the 1 and 3 of failed calls,
    // and it leaves standard output empty for whatever reads it.
    EXPECT_EQ(refused.status, 2) << args[0];
    EXPECT_EQ(refused.out, "");
    EXPECT_TRUE(refused.err.starts_with("userauth: ")) << refused.err;
  }
}
