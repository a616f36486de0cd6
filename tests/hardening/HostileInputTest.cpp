// Hostile input in whole calls through the proxy: entity tricks in an answer and in the WSDL
// document, line breaks smuggled into the SOAP action or the address, an import cycle, and
// AuthID texts that XML cannot carry. Each is refused with its message and nothing is read or
// sent that should not be.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "LoopbackServer.h"
#include "PeakMemory.h"
#include "ProxyCall.h"

namespace {

ScriptedReply Xml(const std::string& body) { return {XmlAnswer(body)}; }

// `document` (which starts with an XML declaration) with `dtd` as its internal subset.
std::string WithDoctype(const std::string& document, const std::string& root,
                        const std::string& dtd) {
  const std::size_t prolog = document.find("?>") + 2;
  return document.substr(0, prolog) + "<!DOCTYPE " + root + " [" + dtd + "]>" +
         document.substr(prolog);
}

// Ten levels of entities, each ten of the one below: 10^9 copies of "lol" if expanded.
std::string Laughs() {
  std::string dtd = "<!ENTITY lol0 \"lol\">";
  for (int i = 1; i <= 9; ++i) {
    dtd += "<!ENTITY lol" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) dtd += "&lol" + std::to_string(i - 1) + ";";
    dtd += "\">";
  }
  return dtd;
}

std::string Replaced(std::string text, const std::string& what, const std::string& by) {
  text.replace(text.find(what), what.size(), by);
  return text;
}

bool IsParseMessage(const std::string& message) {
  return message.find("\r\nLine: ") != std::string::npos;
}

class HostileInput : public ProxyCall {
 protected:
  // A file that must never be read, and its path.
  std::string Secret() {
    secret_ = std::filesystem::path(::testing::TempDir()) / "hardening-secret.txt";
    std::ofstream(secret_) << "TOP-SECRET";
    return secret_.string();
  }
  void TearDown() override {
    if (!secret_.empty()) std::filesystem::remove(secret_);
    ProxyCall::TearDown();
  }

  std::filesystem::path secret_;
};

TEST_F(HostileInput, BillionLaughsInAnAnswerFailsToParseInLittleMemory) {
  LoopbackServer server(
      {Xml(WithDoctype(PersonAnswer("&lol9;"), "soap:Envelope", Laughs())), Xml(PersonAnswer())});
  Proxy(PublishedWsdl(server.Url("/")));
  const long long before = PeakMemoryKiB();
  const std::string message = Failure();
  EXPECT_TRUE(IsParseMessage(message)) << message;
  EXPECT_LT(PeakMemoryKiB() - before, 64 * 1024) << "peak grew by KiB";
  ASSERT_TRUE(Call());
}

TEST_F(HostileInput, BillionLaughsInTheWsdlDocumentFailsToLoad) {
  LoopbackServer server({});
  const std::string document = PublishedWsdl(server.Url("/"));
  Proxy(WithDoctype(Replaced(document, "<wsdl:types>",
                             "<wsdl:documentation>&lol9;"
                             "</wsdl:documentation><wsdl:types>"),
                    "wsdl:definitions", Laughs()));
  const long long before = PeakMemoryKiB();
  const std::string message = Failure();
  EXPECT_TRUE(message.starts_with("Unable to load WSDL File/Location: " + wsdlFile_.string() +
                                  ".  Error ["))
      << message;
  EXPECT_TRUE(IsParseMessage(message)) << message;
  EXPECT_LT(PeakMemoryKiB() - before, 64 * 1024) << "peak grew by KiB";
  EXPECT_TRUE(server.Requests().empty());
}

// 100 000 attributes on one element: libxml2 would take half a minute over them.
TEST_F(HostileInput, CrowdedElementFailsTheAnswerAndTheWsdlDocument) {
  std::string crowded = "<x";
  for (int i = 0; i < 100000; ++i) crowded += " a" + std::to_string(i) + "=\"v\"";
  crowded += "/>";
  const std::string reason = "Element with more than 1000 attributes\r\nLine: ";
  LoopbackServer server(
      {Xml(Replaced(PersonAnswer(), "<Code>", crowded + "<Code>")), Xml(PersonAnswer())});
  const std::string document = PublishedWsdl(server.Url("/"));
  Proxy(document);
  EXPECT_TRUE(Failure().starts_with(reason + "1\r\n")) << Failure().substr(0, 200);
  ASSERT_TRUE(Call());

  Proxy(Replaced(document, "<wsdl:types>", crowded + "<wsdl:types>"));
  const std::string message = Failure();
  EXPECT_TRUE(message.starts_with("Unable to load WSDL File/Location: " + wsdlFile_.string() +
                                  ".  Error [" + reason))
      << message.substr(0, 200);
  EXPECT_EQ(server.Requests().size(), 2u);
}

// 160 000 attribute defaults declared for the document element, which libxml2 would give it
// in minutes: counted as they are declared, in an answer as in a WSDL document.
TEST_F(HostileInput, CrowdedDefaultsFailTheAnswerAndTheWsdlDocument) {
  const auto defaults = [](const std::string& element) {
    std::string dtd = "<!ATTLIST " + element;
    for (int i = 0; i < 160000; ++i) dtd += " a" + std::to_string(i) + " CDATA \"x\"";
    return dtd + ">";
  };
  const std::string reason = "Element with more than 1000 attributes\r\nLine: 1\r\n";
  LoopbackServer server(
      {Xml(WithDoctype(PersonAnswer(), "soap:Envelope", defaults("soap:Envelope")))});
  const std::string document = PublishedWsdl(server.Url("/"));
  Proxy(document);
  const std::string answerFailure = Failure();
  EXPECT_TRUE(answerFailure.starts_with(reason)) << answerFailure.substr(0, 200);

  Proxy(WithDoctype(document, "wsdl:definitions", defaults("wsdl:definitions")));
  const std::string message = Failure();
  EXPECT_TRUE(message.starts_with("Unable to load WSDL File/Location: " + wsdlFile_.string() +
                                  ".  Error [" + reason))
      << message.substr(0, 200);
}

// Entities naming a local file and an http URL of a server that watches for requests.
TEST_F(HostileInput, ExternalEntitiesAreNeverRead) {
  LoopbackServer witness({Xml("<x>WITNESS</x>")});
  const std::string dtd = "<!ENTITY file SYSTEM \"file://" + Secret() +
                          "\"><!ENTITY web SYSTEM \"" + witness.Url("/entity") + "\">";
  {
    SCOPED_TRACE("in an answer");
    LoopbackServer server({Xml(WithDoctype(PersonAnswer("&file;", "&web;"), "soap:Envelope", dtd)),
                           Xml(PersonAnswer())});
    Proxy(PublishedWsdl(server.Url("/")));
    const std::string message = Failure();
    EXPECT_TRUE(message.starts_with("External entity \"file://" + secret_.string() +
                                    "\" is not read\r\nLine: 1\r\n"))
        << message;
    EXPECT_EQ(message.find("TOP-SECRET"), std::string::npos) << message;
    ASSERT_TRUE(Call());
  }
  {
    SCOPED_TRACE("in the WSDL document");
    LoopbackServer server({});
    const std::string document = Replaced(PublishedWsdl(server.Url("/")), "<wsdl:types>",
                                          "<wsdl:documentation>&file;&web;</wsdl:documentation>"
                                          "<wsdl:types>");
    Proxy(WithDoctype(document, "wsdl:definitions", dtd));
    const std::string message = Failure();
    EXPECT_TRUE(message.starts_with("Unable to load WSDL File/Location: " + wsdlFile_.string() +
                                    ".  Error [External entity \"file://"))
        << message;
    EXPECT_EQ(message.find("TOP-SECRET"), std::string::npos) << message;
    EXPECT_TRUE(server.Requests().empty());
  }
  EXPECT_EQ(witness.Connections(), 0);
}

// Character references put CR LF into attribute values; they must not reach the request head.
TEST_F(HostileInput, LineBreaksFromTheWsdlDocumentNeverReachTheWire) {
  LoopbackServer server({Xml(PersonAnswer()), Xml(PersonAnswer())});
  const std::string document = PublishedWsdl(server.Url("/"));
  const std::string action = "soapAction=\"http://tempuri.org/UserAuth\" style";
  const std::string address = "location=\"" + server.Url("/Authenticate.asmx") + "\" />";
  const std::string injected = "&#13;&#10;X-Injected: 1";
  Proxy(Replaced(document, action, "soapAction=\"urn:a" + injected + "\" style"));
  EXPECT_EQ(Failure(),
            "Invalid SOAPAction 'urn:a\r\nX-Injected: 1' - a SOAPAction must not hold a carriage "
            "return or line feed");
  Proxy(Replaced(document, address,
                 "location=\"" + server.Url("/Authenticate.asmx") + injected + "\" />"));
  EXPECT_EQ(Failure(),
            "Invalid url '" + server.Url("/Authenticate.asmx") +
                "\r\nX-Injected: 1' - an address must not hold a carriage return or line feed");
  EXPECT_EQ(server.Connections(), 0);
}

// The document names no port of its own and imports one that imports it again.
TEST_F(HostileInput, ImportCycleEndsTheCall) {
  LoopbackServer server({});
  const std::filesystem::path back = std::filesystem::path(::testing::TempDir()) / "back.wsdl";
  const auto importing = [](const std::filesystem::path& imported) {
    return "<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\"><wsdl:import "
           "namespace=\"http://tempuri.org/\" location=\"" +
           imported.string() + "\"/></wsdl:definitions>";
  };
  Proxy(importing(back));
  std::ofstream(back) << importing(wsdlFile_);
  for (int call = 0; call < 2; ++call) {
    EXPECT_EQ(Failure(), "Unable to load WSDL File/Location: " + wsdlFile_.string() +
                             ".  Error [Import cycle: the document is imported again by '" +
                             back.string() + "']");
  }
  std::filesystem::remove(back);
}

TEST_F(HostileInput, AuthIdThatXmlCannotCarryIsRefusedBeforeSending) {
  LoopbackServer server({Xml(PersonAnswer())});
  Proxy(PublishedWsdl(server.Url("/")));
  const std::pair<std::u16string, const char*> refused[] = {
      {std::u16string(u"a\0b", 3), "The character U+0000 at position 2 cannot be sent in XML"},
      {u"\xD800", "The character U+D800 at position 1 cannot be sent in XML"},
      {u"ab\xDFFF", "The character U+DFFF at position 3 cannot be sent in XML"},
      {u"x\uFFFF", "The character U+FFFF at position 2 cannot be sent in XML"},
  };
  for (const auto& [authId, message] : refused) EXPECT_EQ(Failure(authId), message);
  EXPECT_EQ(server.Connections(), 0);
  ASSERT_TRUE(Call());
}

}  // namespace
