// userauth as a process against loopback servers: the bytes it sends, and the failures (a closed
// port, a server that demands a login), with pipes and with a terminal.

#include <gtest/gtest.h>

#include <sstream>

#include "Authenticate.h"
#include "AuthServerProcess.h"
#include "CapturedPeer.h"
#include "LoopbackServer.h"
#include "SignOnServer.h"
#include "SoapAnswers.h"
#include "UserauthFiles.h"
#include "UserauthProcess.h"
#include "soap/THTTPRIO.h"

namespace {

using Args = std::vector<std::string>;

// "127.0.0.1:PORT" of the login server.
std::string ServerOf(const AuthServerProcess& server) {
  const std::string url = server.Url();
  return url.substr(7, url.size() - 8);
}

// Makes a condition for WaitFor that holds once standard error contains `part` at least `times`
// times. What was written earlier stays in the text, so waiting for a second prompt needs a count
// of 2; with 1 the first prompt would satisfy it at once. The lambda holds copies and may outlive
// the arguments.
std::function<bool(const std::string&, const std::string&)> ErrShows(const std::string& part,
                                                                     size_t times = 1) {
  return [=](const std::string&, const std::string& err) { return CountOf(err, part) >= times; };
}

}  // namespace

TEST(UserauthWire, SendsTheBytesTheWindowsProxySends) {
  const ScriptedReply person{.bytes = XmlAnswer(PersonAnswer())};
  // Two equal answers, one for the process and one for the proxy called in the test itself.
  LoopbackServer server({person, person});
  const WsdlFile wsdl(server.Url());
  // The AuthID mixes the characters XML must escape, both quotes and characters of two, three and
  // four UTF-8 bytes, where two encoders would be likeliest to differ.
  const UserauthEnd end =
      RunUserauth({"--wsdl-location", wsdl.Path(), "--format", "tsv", "a&b<c>'\"é张𠀀"});
  ASSERT_EQ(end.status, 0) << end.out << end.err;

  // Registered before the proxy is asked for the interface by its IID.
  RegisterAuthenticateSoap();
  THTTPRIO rio;  // as the window sets up and calls its own
  ConfigureAuthenticateProxy(rio, wsdl.Path());
  ASSERT_NE(rio.QueryInterface(IID_AuthenticateSoap).UserAuth(u"a&b<c>'\"é张𠀀"), nullptr);

  const std::vector<ReceivedRequest> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  // Two connections show that the requests came from two clients, so the comparison below is not
  // of one with itself. It covers the headers as well as the envelope.
  EXPECT_NE(requests[0].connection, requests[1].connection);
  EXPECT_EQ(requests[0].bytes, requests[1].bytes);
}

TEST(UserauthFailure, ARefusedConnectionFailsEveryLineWithTheTransportMessage) {
  const std::string address = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort());
  const WsdlFile wsdl(address + "/");
  const UserauthEnd end = RunUserauth({"--wsdl-location", wsdl.Path(), "--format", "tsv"}, "a\nb\n");
  EXPECT_EQ(end.status, 3);  // no call reached the service
  EXPECT_EQ(end.err, "");  // no progress line without a terminal
  std::istringstream lines(end.out);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    SCOPED_TRACE(line);
    // Skips the one-letter AuthID. The first tab ends its column and the other four stand for the
    // empty record fields, so the kind comes next.
    EXPECT_TRUE(line.substr(1).starts_with(
        "\t\t\t\t\tESOAPHTTPException\tFailed to connect to 127.0.0.1 port "));
    EXPECT_TRUE(line.ends_with(" - URL:" + address +
                               "/Authenticate.asmx - SOAPAction:http://tempuri.org/UserAuth."));
  }
  // Without the count, empty output would pass, since the loop would check nothing.
  EXPECT_EQ(count, 2);
}

TEST(UserauthFailure, ALoginWithoutATerminalFailsAtOnceSayingSo) {
  const AuthServerProcess server("Basic", "clerk", "s3cret", "Staff");
  const WsdlFile wsdl(server.Url());
  // No format is given, so the text form is used, which writes failures to standard error and
  // leaves standard output empty.
  const UserauthEnd end = RunUserauth({"--wsdl-location", wsdl.Path()}, "a\nb\n");
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.out, "");
  const std::string why = "Error:    The server " + ServerOf(server) +
                          " asks for a login (realm \"Staff\"), and userauth asks for one only "
                          "when standard input and standard error are a terminal.\n";
  // The second line is tried and fails by itself with the same reason; a blank line parts the two
  // blocks.
  EXPECT_EQ(end.err, "AuthID:   a\n" + why + "\nAuthID:   b\n" + why);
}

TEST(UserauthFailure, OnATerminalTheLoginIsAskedOncePerServerWithoutEchoAndAgainWhenRefused) {
  const AuthServerProcess server("Basic", "clerk", "s3cret", "Staff");
  const WsdlFile wsdl(server.Url());
  // Two AuthIDs, so the second call shows whether the login is kept or asked for again.
  UserauthProcess process({"--wsdl-location", wsdl.Path(), "--format", "tsv", "a", "b"},
                          UserauthProcess::Streams::Terminal);
  // Each answer is typed only after its prompt has appeared. Typed earlier, a password could be
  // echoed before the program turns the echo off.
  ASSERT_TRUE(process.WaitFor(ErrShows("User name: "))) << process.Err();
  process.Type("clerk\n");
  ASSERT_TRUE(process.WaitFor(ErrShows("Password: "))) << process.Err();
  process.Type("wrong\n");
  // The count of 2 waits for the prompt that follows the refusal.
  ASSERT_TRUE(process.WaitFor(ErrShows("User name: ", 2))) << process.Err();
  process.Type("clerk\n");
  ASSERT_TRUE(process.WaitFor(ErrShows("Password: ", 2))) << process.Err();
  process.Type("s3cret\n");
  const UserauthEnd end = process.Finish();

  const std::string asked = "The server " + ServerOf(server) + " asks for a login (realm \"Staff\").\n";
  // The name shows because the terminal echoes it, while nothing but the line end follows the
  // password prompt.
  EXPECT_TRUE(end.err.starts_with(asked + "The connection is not encrypted.\nUser name: clerk\n"
                                          "Password: \n" +
                                  asked + "The login given was refused.\n"))
      << end.err;
  // One prompt for the wrong login and one for the right one; a third would mean that "b" had
  // asked again.
  EXPECT_EQ(CountOf(end.err, "User name: "), 2u) << end.err;
  EXPECT_EQ(CountOf(end.err, "s3cret") + CountOf(end.err, "wrong"), 0u) << end.err;
  // Past the login, the server's "<ok/>" is no SOAP envelope: both calls fail on that.
  EXPECT_EQ(CountOf(end.out, "\tESOAPDomConvertError\t"), 2u) << end.out;
  EXPECT_NE(end.err.find("2/2 done"), std::string::npos) << end.err;
}

// Enter at both prompts gives an empty login: it is sent once, and its refusal asks again.
TEST(UserauthFailure, AnEmptyLoginOnATerminalIsAskedAgainAfterEachRefusal) {
  const AuthServerProcess server("Basic", "clerk", "s3cret", "Staff");
  const WsdlFile wsdl(server.Url());
  UserauthProcess process({"--wsdl-location", wsdl.Path(), "--format", "tsv", "a"},
                          UserauthProcess::Streams::Terminal);
  // Standard error keeps the earlier prompts, so round n waits for the nth one.
  for (size_t round = 1; round <= 2; ++round) {
    ASSERT_TRUE(process.WaitFor(ErrShows("User name: ", round))) << process.Err();
    process.Type("\n");
    ASSERT_TRUE(process.WaitFor(ErrShows("Password: ", round))) << process.Err();
    process.Type("\n");
  }
  // The third prompt can come only after the second empty login was refused. A client that gave
  // up, or went on sending the empty login, would never show it, and the wait ends after ten
  // seconds.
  ASSERT_TRUE(process.WaitFor(ErrShows("User name: ", 3), std::chrono::seconds(10)))
      << process.Err();
  // Counted before the right login is typed: two empty logins, two refusals.
  EXPECT_EQ(CountOf(process.Err(), "The login given was refused."), 2u) << process.Err();
  process.Type("clerk\n");
  ASSERT_TRUE(process.WaitFor(ErrShows("Password: ", 3))) << process.Err();
  process.Type("s3cret\n");
  const UserauthEnd end = process.Finish();
  EXPECT_EQ(CountOf(end.out, "\tESOAPDomConvertError\t"), 1u) << end.out;
}

// A WSDL location that has moved, behind a load balancer that pins the client with a cookie, and
// a call answered compressed.
TEST(UserauthWire, FollowsTheFetchsRedirectSendsItsCookieAndNamesACompressedAnswer) {
  // Built before the document server, which needs this one's address for the WSDL it serves. The
  // second answer is labelled gzip, so the call for "b" must fail while "a" succeeds.
  LoopbackServer service(
      {{.bytes = XmlAnswer(PersonAnswer())},
       {.bytes = HttpAnswer("HTTP/1.1 200 OK", {"Content-Type: text/xml", "Content-Encoding: gzip"},
                            "\x1f\x8b")}});
  // The redirect gives a path without a host, so it leads back to this server. The cookie is set
  // here but expected at the service on another port: cookies belong to a host and path, not to a
  // port.
  LoopbackServer documents(
      {{.bytes = HttpAnswer("HTTP/1.1 302 Found", {"Location: /v2/Authenticate.asmx?wsdl"}, "")},
       {.bytes = HttpAnswer("HTTP/1.1 200 OK",
                            {"Content-Type: text/xml; charset=utf-8", "Set-Cookie: LB=node7; Path=/"},
                            CapturedWsdlFor(service.Url()))}});
  const UserauthEnd end = RunUserauth(
      {"--wsdl-location", documents.Url("/Authenticate.asmx?wsdl"), "--format", "tsv", "a", "b"});
  // Status 1 and not 3, since one of the two calls got its record.
  EXPECT_EQ(end.status, 1) << end.out << end.err;
  // The redirect and the document itself; the second call fetches nothing more.
  EXPECT_EQ(documents.Requests().size(), 2u);
  const auto calls = service.Requests();
  ASSERT_EQ(calls.size(), 2u);
  for (const ReceivedRequest& call : calls)
    EXPECT_NE(call.bytes.find("\r\nCookie: LB=node7\r\n"), std::string::npos) << call.bytes;
  EXPECT_NE(end.out.find("The server sent a compressed answer (Content-Encoding: gzip) although "
                         "none was asked for"),
            std::string::npos)
      << end.out;
}

// Windows sign-on at Apache with mod_auth_gssapi: a Kerberos ticket serves the WSDL fetch and
// the calls with no prompt; a server that takes only a ticket says none was found.
TEST(UserauthWire, SignsOnWithTheUsersKerberosTicketWithNoPrompt) {
  const SignOnServer servers;
  const std::string wsdl = servers.Url("krb", "Authenticate.asmx?wsdl");
  // Run before the ticket is turned on below, so the sign-on has nothing to offer. The document
  // fetch fails, and with it the call.
  const UserauthEnd without = RunUserauth({"--wsdl-location", wsdl, "--format", "tsv", "a"});
  EXPECT_EQ(without.status, 3) << "the WSDL document could not be loaded";
  EXPECT_NE(without.out.find("asks for a Kerberos sign-on and no Kerberos ticket was found; kinit "
                             "gets one (offered: Negotiate; tried: Negotiate)"),
            std::string::npos)
      << without.out;
  servers.UseTicket(true);
  const UserauthEnd with = RunUserauth({"--wsdl-location", wsdl, "--format", "tsv", "a", "b"});
  EXPECT_EQ(with.status, 0) << with.out << with.err;
  // A code of 0 between tabs marks a line with a registered person, one for each AuthID.
  EXPECT_EQ(CountOf(with.out, "\t0\t"), 2u) << with.out;
}

TEST(UserauthFailure, ProgressIsOneLineRedrawnOnATerminalAndGoneAtTheEnd) {
  // With nothing listening the three calls fail, yet each must still count as done.
  const WsdlFile wsdl("http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/");
  UserauthProcess process({"--wsdl-location", wsdl.Path(), "--format", "json", "x", "y", "z"},
                          UserauthProcess::Streams::Terminal);
  const UserauthEnd end = process.Finish();
  EXPECT_EQ(end.status, 3);
  EXPECT_EQ(CountOf(end.out, "\n"), 3u);
  // The carriage return goes back to the start of the line and the escape sequence erases to its
  // end, so each count replaces the one before.
  EXPECT_NE(end.err.find("\r\x1b[K3/3 done, "), std::string::npos) << end.err;
  // The last thing written is an erased line, which leaves the terminal clear.
  EXPECT_TRUE(end.err.ends_with(" calls/s, 3 failed\r\x1b[K")) << end.err;
  EXPECT_EQ(CountOf(end.err, "\n"), 0u) << end.err;
}
