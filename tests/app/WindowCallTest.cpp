// A click on the call button, through the whole client, against a loopback server.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <filesystem>
#include <fstream>

#include "CapturedPeer.h"
#include "ErrorDisplay.h"
#include "Errors.h"
#include "FormDriver.h"
#include "LoopbackServer.h"
#include "MessageBoxWatcher.h"
#include "SoapAnswers.h"
#include "Unit1.h"

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// Start has to run before Click or Fields, as both dereference form_, which is null until then.
class WindowCallTest : public ::testing::Test {
 protected:
  // Serves the script; the window reads the service's WSDL document from a file that names the
  // server's address.
  void Start(std::vector<ScriptedReply> script) {
    server_ = std::make_unique<LoopbackServer>(std::move(script));
    // The server must exist first: its port goes into the document's addresses and into the file's
    // name.
    const std::string wsdl = CapturedWsdlFor(server_->Url("/"));
    wsdlFile_ = std::filesystem::temp_directory_path() /
                ("window-call-" + std::to_string(server_->Port()) + ".wsdl");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the window is given its path.
    std::ofstream(wsdlFile_, std::ios::binary) << wsdl;
    form_ = std::make_unique<TForm1>(wsdlFile_.string());
  }

  void TearDown() override {
    // The window goes first, while its server and file still exist. A second TearDown does no
    // harm: resetting a null pointer does nothing, and removing a file that is gone just returns
    // false.
    form_.reset();
    if (!wsdlFile_.empty()) std::filesystem::remove(wsdlFile_);
  }

  void Click(const QString& authId) { ClickWith(*form_, authId); }
  QStringList Fields() const { return OutputFields(*form_); }

  std::unique_ptr<LoopbackServer> server_;
  std::filesystem::path wsdlFile_;
  std::unique_ptr<TForm1> form_;
};

TEST_F(WindowCallTest, CopiesTheFourFieldsAndReplacesThemOnTheNextClick) {
  // The second answer has an empty UserName, so the third field must go from a name to nothing,
  // and a UserID with a four-byte character and a tab at its end, which must not be trimmed.
  Start({{XmlAnswer(CapturedBody("person"))},
         {XmlAnswer(RecordAnswer("<Code>1</Code><CardType>未知</CardType><UserName />"
                                 "<UserID>\xF0\xA0\x80\x80 x\t</UserID>"))}});
  MessageBoxWatcher watcher;
  Click("10001");
  EXPECT_EQ(Fields(), QStringList({"0", Utf8("身份证"), Utf8("张三"), "110101199003070011"}));
  Click(Utf8("\xF0\xA0\x80\x80 x\t"));
  EXPECT_EQ(Fields(), QStringList({"1", Utf8("未知"), "", Utf8("\xF0\xA0\x80\x80 x\t")}));
  EXPECT_TRUE(watcher.Boxes().empty());
  // Ends the test here if a request is lacking, before the index 1 below would run past the end.
  ASSERT_EQ(server_->Requests().size(), 2u);
  EXPECT_NE(server_->Requests()[1].bytes.find("<AuthID>\xF0\xA0\x80\x80 x\t</AuthID>"),
            std::string::npos);
}

TEST_F(WindowCallTest, ClearsTheFieldsForAnAnswerWithoutARecord) {
  // The first answer fills the fields, so finding them empty after the second click shows that
  // they were cleared and not merely never set.
  Start({{XmlAnswer(CapturedBody("person"))}, {XmlAnswer(CapturedBody("null"))}});
  Click("10001");
  Click("null");
  EXPECT_EQ(Fields(), QStringList({"", "", "", ""}));
}

TEST_F(WindowCallTest, AFailedCallShowsOneBoxPerClickAndLeavesTheFields) {
  const std::string fault = CapturedBody("fault");
  // The two failures differ in kind: the fault is reported by its own text although the status is
  // 500, and the 404, which has no envelope, by its status and the URL called.
  Start({{XmlAnswer(CapturedBody("person"))},
         {XmlAnswer(fault, "HTTP/1.1 500 Internal Server Error")},
         {HttpAnswer("HTTP/1.1 404 Not Found", {}, "gone")}});
  Click("10001");
  const QStringList before = Fields();
  MessageBoxWatcher watcher;
  Click("fault");
  Click("fault");
  EXPECT_EQ(Fields(), before);
  ASSERT_EQ(watcher.Boxes().size(), 2u);
  EXPECT_EQ(watcher.Boxes()[0].title, "Project1");
  EXPECT_EQ(watcher.Boxes()[0].text, Utf8("认证服务暂时不可用。\n请稍后再试。\n(AuthID: fault)"));
  EXPECT_EQ(
      watcher.Boxes()[1].text,
      QString::fromStdString("Not Found (404) - '" + server_->Url("/Authenticate.asmx") + "'"));
}

TEST_F(WindowCallTest, ASilentAbortShowsNothingAndLeavesTheFields) {
  Start({{XmlAnswer(CapturedBody("person"))}});
  form_->Edit1()->setText("kept");
  // The handler answers Cancelled whatever its context, so the call is dropped although the script
  // holds a full record; "kept" would not survive if the fields were written.
  form_->HTTPRIO1().HTTPWebNode().ErrorHandler = [](const THandlerContext&) {
    return THandlerAnswer::Cancelled;
  };
  MessageBoxWatcher watcher;
  Click("10001");
  EXPECT_TRUE(watcher.Boxes().empty());
  EXPECT_EQ(form_->Edit1()->text(), "kept");
}

// Qt cuts a field at 32767 characters unless told otherwise; the window's fields have no limit.
TEST_F(WindowCallTest, LongTextsPassThroughTheFieldsWhole) {
  for (const qsizetype length : {qsizetype{40000}, qsizetype{1000000}}) {
    SCOPED_TRACE(length);
    QString text;
    text.reserve(length);
    // Stops one short of the length to leave room for the last character: 39999 letters and one
    // more make 40000.
    for (qsizetype i = 0; text.size() < length - 1; ++i) text += QChar(char16_t(u'a' + i % 26));
    text += u'认';  // the last character too
    const std::string utf8 = text.toStdString();
    Start({{XmlAnswer(RecordAnswer("<Code>" + utf8 + "</Code><CardType>" + utf8 +
                                   "</CardType><UserName>" + utf8 + "</UserName><UserID>" + utf8 +
                                   "</UserID>"))}});
    MessageBoxWatcher watcher;
    Click(text);
    EXPECT_TRUE(watcher.Boxes().empty());
    for (const QString& field : Fields()) {
      EXPECT_EQ(field.size(), length);
      // Compared inside EXPECT_TRUE, so a mismatch does not print two texts of up to a million
      // characters.
      EXPECT_TRUE(field == text);
    }
    ASSERT_EQ(server_->Requests().size(), 1u);
    EXPECT_TRUE(server_->Requests()[0].bytes.find("<AuthID>" + utf8 + "</AuthID>") !=
                std::string::npos);
    // Done by hand between the lengths: the next Start overwrites wsdlFile_, so the first file
    // would stay behind, and it replaces the server while the old window still exists.
    TearDown();
  }
}

// A fault of 200 000 characters: the box shows its start and says how much it leaves out, while
// the call's error keeps it whole.
TEST_F(WindowCallTest, ALongFaultIsShownCutAndRaisedWhole) {
  const std::string text(200000, 'f');
  const std::string fault =
      XmlAnswer(BodyAnswer("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>" + text +
                           "</faultstring></soap:Fault>"),
                "HTTP/1.1 500 Internal Server Error");
  // One answer is for the click and one for the direct call below.
  Start({{fault}, {fault}});
  MessageBoxWatcher watcher;
  Click("10001");
  ASSERT_EQ(watcher.Boxes().size(), 1u);
  // The fault less the 2000 characters shown leaves 198000, and the box counts 198001: the text it
  // cuts is one character longer than the fault string.
  EXPECT_TRUE(watcher.Boxes()[0].text ==
              QString(2000, u'f') + "\n\n[198001 more characters not shown]")
      << watcher.Boxes()[0].text.right(60).toStdString();
  try {
    // Called without the window, so the exception reaches the test and its message can be compared
    // whole.
    form_->HTTPRIO1().QueryInterface(IID_AuthenticateSoap).UserAuth(u"10001");
    ADD_FAILURE() << "no error";
  } catch (const ERemotableException& e) {
    EXPECT_EQ(e.Message(), text);
  }
}
