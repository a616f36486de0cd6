// AuthID texts typed into the window travel to the real ASP.NET service, which echoes an AuthID
// it does not know in UserID, and come back into the window's field unchanged. A real click on
// the offscreen window drives each call.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "AspNetPeer.h"
#include "LoopbackServer.h"
#include "MessageBoxWatcher.h"
#include "ProxyCall.h"
#include "Unit1.h"

namespace {

AspNetPeer* const peer = AspNetPeer::Register();

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Types `authId`, clicks the call button and gives back what arrived in UserID.
QString RoundTrip(TForm1& form, const QString& authId) {
  form.Edit4()->clear();
  form.Edit5()->setText(authId);
  QTest::mouseClick(form.Button1(), Qt::LeftButton);
  return form.Edit4()->text();
}

TEST(RoundTrip, TextsComeBackUnchanged) {
  TForm1 form(peer->WsdlUrl());
  MessageBoxWatcher watcher;
  const QString texts[] = {
      "plain ASCII 0123456789",
      Utf8("调用身份证张三"),
      Utf8("\xF0\xA0\x80\x80"),  // U+20000, a surrogate pair in UTF-16
      "\t \tspaces and tabs at both ends \t ",
      "&",
      "<",
      "]]>",
      Utf8("a&b<c>]]>d\t\xE5\xBC\xA0\xF0\xA0\x80\x80 "),
  };
  for (const QString& text : texts) {
    EXPECT_EQ(RoundTrip(form, text), text);
    EXPECT_EQ(form.Edit3()->text(), Utf8("未登记"));
  }
  EXPECT_TRUE(watcher.Boxes().empty());
}

// The request carries CR as "&#13;", so the service reads it as CR. Mono's XML writer sends it
// back as a raw CR byte, and every XML parser must turn a raw CR, and a raw CR LF, into one LF
// (XML 1.0, 2.11). Through this service CR cannot come back; what arrives is LF.
TEST(RoundTrip, CarriageReturnsComeBackAsLineFeeds) {
  TForm1 form(peer->WsdlUrl());
  EXPECT_EQ(RoundTrip(form, "a\rb"), "a\nb");
  EXPECT_EQ(RoundTrip(form, "a\r\nb"), "a\nb");
  EXPECT_EQ(RoundTrip(form, "\r\n\rc\r"), "\n\nc\n");
}

TEST(RoundTrip, RequestCarriesCarriageReturnsAsCharacterReferences) {
  LoopbackServer server({{XmlAnswer(PersonAnswer())}, {XmlAnswer(PersonAnswer())}});
  const std::filesystem::path wsdl =
      std::filesystem::path(::testing::TempDir()) / ("round-trip-" + std::to_string(getpid()));
  std::ofstream(wsdl, std::ios::binary) << PublishedWsdl(server.Url("/"));
  {
    TForm1 form(wsdl.string());
    RoundTrip(form, "a\rb");
    RoundTrip(form, "a\r\nb");
  }
  std::filesystem::remove(wsdl);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0].bytes.find("<AuthID>a&#13;b</AuthID>"), std::string::npos)
      << requests[0].bytes;
  EXPECT_NE(requests[1].bytes.find("<AuthID>a&#13;\nb</AuthID>"), std::string::npos)
      << requests[1].bytes;
}

}  // namespace
