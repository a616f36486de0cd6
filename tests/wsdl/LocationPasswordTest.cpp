// A password written inside a location never shows in a message, whatever it holds and however
// deep the message nests, and is never sent to any server.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Authenticate.h"
#include "Fixtures.h"
#include "LoopbackServer.h"
#include "soap/THTTPRIO.h"
#include "transport/THTTPReqResp.h"
#include "wsdl/TWSDLItems.h"
#include "wsdl/WsdlImports.h"

namespace {

ScriptedReply Document(const std::string& body) { return {XmlAnswer(body)}; }

const ScriptedReply NotFound{HttpAnswer("HTTP/1.1 404 Not Found", {}, "gone")};

std::string Importing(const std::string& location) {
  return R"(<definitions xmlns="http://schemas.xmlsoap.org/wsdl/"><import location=")" + location +
         R"("/></definitions>)";
}

// "http://u:S3CRET@127.0.0.1:PORT" followed by `path`: a login libcurl could parse.
std::string WithLogin(const LoopbackServer& server, const std::string& path) {
  return "http://u:S3CRET@127.0.0.1:" + std::to_string(server.Port()) + path;
}

// The message of the first lookup of the document at `location`.
std::string LookupMessage(const std::string& location) {
  TWSDLItems wsdl(location);
  return MessageOf([&] { wsdl.FindSoapAction("AuthenticateSoap", "UserAuth"); });
}

struct MaskCase {
  const char* name;
  std::function<std::string()> message;
};

}  // namespace

TEST(LocationPassword, IsHiddenInEveryMessageThatNamesALocation) {
  const std::string folder = TemporaryFolderName("location-password");
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/main.wsdl") << Importing("ftp://u:S3/CRET@h/x.wsdl");

  const std::vector<MaskCase> cases = {
      {"no valid URL: the password holds \"/\"",
       [] { return MessageOf([] { TWSDLItems("http://u:S3/CRET@host/x").ActivateDocument(); }); }},
      {"line break in the address",
       [] { return MessageOf([] { THTTPReqResp().SetURL("http://u:S3CRET@host/\nx"); }); }},
      {"read as a file name",
       [] { return MessageOf([] { TWSDLItems("htp://u:S3/CRET@h/x").ActivateDocument(); }); }},
      {"transport error",
       [] {
         const std::string down =
             "http://u:S3CRET@127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/x.wsdl";
         return MessageOf([&] { TWSDLItems(down).ActivateDocument(); });
       }},
      {"status error",
       [] {
         LoopbackServer server({NotFound});
         return MessageOf([&] { TWSDLItems(WithLogin(server, "/x.wsdl")).ActivateDocument(); });
       }},
      {"relative import carrying the login fails",
       [] {
         LoopbackServer server({Document(Importing("gone.wsdl")), NotFound});
         return LookupMessage(WithLogin(server, "/a.wsdl"));
       }},
      {"import cycle",
       [] {
         LoopbackServer server({Document(Importing("a.wsdl"))});
         return LookupMessage(WithLogin(server, "/a.wsdl"));
       }},
      {"imports nested too deeply",
       [] {
         LoopbackServer server(std::vector<ScriptedReply>(wsdl::WsdlImports::MaxNesting + 4,
                                                          Document(Importing("x/a.wsdl"))));
         return LookupMessage(WithLogin(server, "/a.wsdl"));
       }},
      {"import of another scheme from an http document",
       [] {
         LoopbackServer server({Document(Importing("ftp://u:S3CRET@h/x.wsdl"))});
         return LookupMessage(server.Url("/a.wsdl"));
       }},
      {"import location that is no URI reference",
       [] {
         LoopbackServer server({Document(Importing("http://u:S3 CRET@h/x.wsdl"))});
         return LookupMessage(server.Url("/a.wsdl"));
       }},
      {"import of a file document read as a file name",
       [&] { return LookupMessage(folder + "/main.wsdl"); }},
      {"no endpoint in the document",
       [] {
         LoopbackServer server(
             {Document(R"(<definitions xmlns="http://schemas.xmlsoap.org/wsdl/"/>)")});
         RegisterAuthenticateSoap(std::string(DefaultTargetNamespace));
         THTTPRIO rio;
         ConfigureAuthenticateProxy(rio, WithLogin(server, "/a.wsdl"));
         return MessageOf([&] { rio.QueryInterface(IID_AuthenticateSoap).UserAuth(u"1"); });
       }},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message = c.message();
    EXPECT_NE(message, "no error");
    EXPECT_EQ(message.find("S3"), std::string::npos) << message;
    EXPECT_EQ(message.find("CRET"), std::string::npos) << message;
    EXPECT_NE(message.find(":***@"), std::string::npos) << message;
  }
  std::filesystem::remove_all(folder);
}

// A login written in an import's location is no login of the transport: it goes to no server,
// neither the one it names nor another.
TEST(LocationPassword, WrittenInAnImportIsSentNowhere) {
  LoopbackServer named({{HttpAnswer("HTTP/1.1 401 Unauthorized",
                                    {"WWW-Authenticate: Basic realm=\"Documents\""}, "")}});
  LoopbackServer main(
      {Document(Importing(WithLogin(named, "/b.wsdl"))), Document(Importing("c.wsdl")), NotFound});
  EXPECT_NE(LookupMessage(main.Url("/a.wsdl")), "no error");
  EXPECT_NE(LookupMessage(WithLogin(main, "/a.wsdl")), "no error");
  ASSERT_EQ(named.Requests().size(), 1u);
  ASSERT_EQ(main.Requests().size(), 3u);
  for (const auto* server : {&named, &main})
    for (const ReceivedRequest& request : server->Requests()) {
      EXPECT_EQ(request.bytes.find("Authorization"), std::string::npos) << request.bytes;
      EXPECT_EQ(request.bytes.find("S3CRET"), std::string::npos) << request.bytes;
    }
}
