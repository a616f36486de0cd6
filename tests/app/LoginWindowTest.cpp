// A click on the call button against servers that demand a login: the real dialog, driven
// offscreen, for the WSDL fetch and for the call, each on its own transport, sharing the logins
// the user gives.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <initializer_list>

#include "AuthServerProcess.h"
#include "CapturedPeer.h"
#include "CredentialsDialog.h"
#include "FormDriver.h"
#include "LoopbackServer.h"
#include "MessageBoxWatcher.h"
#include "SignOnServer.h"
#include "Unit1.h"

namespace {

std::string Challenge(std::string_view realm) {
  return HttpAnswer("HTTP/1.1 401 Unauthorized",
                    {"WWW-Authenticate: Basic realm=\"" + std::string(realm) + "\""}, "denied");
}

struct SeenDialog {
  bool ownedByDesktop;
  QStringList lines;  // the texts of its labels, in order
  QString userName;   // what its fields held when it opened
  QString password;
};

// Answers every login dialog that opens with the next login (OK), or with Cancel when none is
// left, and records what each one showed.
class DialogDriver : public QObject {
 public:
  DialogDriver(std::initializer_list<std::pair<QString, QString>> logins) : logins_(logins) {
    connect(&timer_, &QTimer::timeout, this, &DialogDriver::Look);
    timer_.start(10);
  }
  const std::vector<SeenDialog>& Seen() const { return seen_; }

 private:
  void Look() {
    auto* dialog = qobject_cast<CredentialsDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    auto* userName = dialog->findChild<QLineEdit*>("UserNameEdit");
    auto* password = dialog->findChild<QLineEdit*>("PasswordEdit");
    SeenDialog seen{dialog->parentWidget() == nullptr, {}, userName->text(), password->text()};
    for (QLabel* label : dialog->findChildren<QLabel*>()) seen.lines << label->text();
    seen_.push_back(seen);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    if (next_ == logins_.size()) {
      QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
      return;
    }
    userName->clear();
    QTest::keyClicks(userName, logins_[next_].first);
    QTest::keyClicks(password, logins_[next_].second);
    ++next_;
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  }

  QTimer timer_;
  std::vector<std::pair<QString, QString>> logins_;
  std::size_t next_ = 0;
  std::vector<SeenDialog> seen_;
};

}  // namespace

class LoginWindowTest : public ::testing::Test {
 protected:
  // The service answers `calls`; the document server answers `fetches` and then the WSDL
  // document that names the service's address. The window reads the document from there.
  void Start(std::vector<ScriptedReply> fetches, std::vector<ScriptedReply> calls) {
    service_ = std::make_unique<LoopbackServer>(std::move(calls));
    const std::string wsdl = CapturedWsdlFor(service_->Url("/"));
    fetches.push_back({XmlAnswer(wsdl)});
    documents_ = std::make_unique<LoopbackServer>(std::move(fetches));
    form_ = std::make_unique<TForm1>(documents_->Url("/Authenticate.asmx?wsdl"));
  }

  void Click(const QString& authId) { ClickWith(*form_, authId); }
  QStringList Fields() const { return OutputFields(*form_); }

  std::unique_ptr<LoopbackServer> service_;
  std::unique_ptr<LoopbackServer> documents_;
  std::unique_ptr<TForm1> form_;
};

TEST_F(LoginWindowTest, TheFetchAndTheCallEachPromptOnceAndTheNextClickDoesNot) {
  const std::string person = XmlAnswer(CapturedBody("person"));
  Start({{Challenge("Documents")}}, {{Challenge("Service")}, {person}, {person}});
  MessageBoxWatcher boxes;
  DialogDriver driver{{"reader", "r-pass"}, {"alice", "s3cret!"}};
  Click("10001");
  EXPECT_EQ(Fields()[2], QString::fromUtf8("张三"));
  Click("10001");
  EXPECT_TRUE(boxes.Boxes().empty());
  ASSERT_EQ(driver.Seen().size(), 2u);
  const std::string documents = "127.0.0.1:" + std::to_string(documents_->Port());
  EXPECT_TRUE(driver.Seen()[0].ownedByDesktop);
  EXPECT_TRUE(driver.Seen()[0].lines.join("\n").contains(QString::fromStdString(documents)));
  EXPECT_TRUE(driver.Seen()[0].lines.join("\n").contains("Documents"));
  EXPECT_TRUE(driver.Seen()[1].lines.join("\n").contains("Service"));
  EXPECT_TRUE(driver.Seen()[1].lines.join("\n").contains("not encrypted"));
  EXPECT_FALSE(driver.Seen()[1].lines.join("\n").contains("refused"));
  ASSERT_EQ(documents_->Requests().size(), 2u);
  EXPECT_NE(
      documents_->Requests()[1].bytes.find("\r\nAuthorization: Basic cmVhZGVyOnItcGFzcw==\r\n"),
      std::string::npos);
  const auto calls = service_->Requests();
  ASSERT_EQ(calls.size(), 3u);
  for (std::size_t i : {1u, 2u})
    EXPECT_NE(calls[i].bytes.find("\r\nAuthorization: Basic YWxpY2U6czNjcmV0IQ==\r\n"),
              std::string::npos)
        << i;
}

TEST_F(LoginWindowTest, ARefusedLoginAsksAgainAndCancelEndsSilently) {
  Start({}, {{Challenge("Service")}, {Challenge("Service")}, {Challenge("Service")}});
  form_->Edit1()->setText("kept");
  MessageBoxWatcher boxes;
  DialogDriver driver{{"alice", "wrong"}};
  Click("10001");
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(Fields(), QStringList({"kept", "", "", ""}));
  ASSERT_EQ(driver.Seen().size(), 2u);
  EXPECT_FALSE(driver.Seen()[0].lines.join("\n").contains("refused"));
  EXPECT_TRUE(driver.Seen()[1].lines.join("\n").contains("refused"));
}

// OK with both fields empty sends that empty login once; its refusal opens the dialog again.
TEST_F(LoginWindowTest, AnEmptyLoginIsAskedAgainAfterEachRefusal) {
  Start({}, {{Challenge("Service")}, {Challenge("Service")}, {Challenge("Service")},
             {Challenge("Service")}});
  MessageBoxWatcher boxes;
  DialogDriver driver{{"", ""}, {"", ""}};
  Click("10001");
  EXPECT_TRUE(boxes.Boxes().empty());
  ASSERT_EQ(driver.Seen().size(), 3u);
  EXPECT_TRUE(driver.Seen()[1].lines.join("\n").contains("refused"));
  EXPECT_TRUE(driver.Seen()[2].lines.join("\n").contains("refused"));
  EXPECT_EQ(service_->Requests().size(), 3u);
}

// Windows sign-on at Apache with mod_auth_gssapi (Negotiate and NTLM offered, as IIS does): the
// user's Kerberos ticket serves the fetch and the call, and no dialog opens.
TEST(SignOnWindowTest, AKerberosTicketSignsOnWithNoDialog) {
  const SignOnServer servers;
  servers.UseTicket(true);
  TForm1 form(servers.Url("nego", "Authenticate.asmx?wsdl"));
  MessageBoxWatcher boxes;
  DialogDriver driver{};
  ClickWith(form, "10001");
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(OutputFields(form)[2], QString::fromUtf8("张三"));
  EXPECT_TRUE(driver.Seen().empty());
}

// A WSDL location that has moved, behind a load balancer that pins the client with a cookie: the
// fetch follows the redirect and the call carries the cookie.
TEST(RedirectedWindowTest, TheFetchFollowsARedirectAndTheCallCarriesTheCookieSetOnIt) {
  LoopbackServer service({{XmlAnswer(CapturedBody("person"))}});
  LoopbackServer documents(
      {{HttpAnswer("HTTP/1.1 301 Moved Permanently", {"Location: /v2/Authenticate.asmx?wsdl"}, "")},
       {HttpAnswer("HTTP/1.1 200 OK",
                   {"Content-Type: text/xml; charset=utf-8", "Set-Cookie: LB=node7; Path=/"},
                   CapturedWsdlFor(service.Url("/")))}});
  TForm1 form(documents.Url("/Authenticate.asmx?wsdl"));
  MessageBoxWatcher boxes;
  ClickWith(form, "10001");
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(OutputFields(form)[2], QString::fromUtf8("张三"));
  ASSERT_EQ(documents.Requests().size(), 2u);
  EXPECT_EQ(documents.Requests()[0].bytes.find("Cookie:"), std::string::npos);
  ASSERT_EQ(service.Requests().size(), 1u);
  EXPECT_NE(service.Requests()[0].bytes.find("\r\nCookie: LB=node7\r\n"), std::string::npos);
}

// The WSDL document and the service behind one server and realm: the login given for the fetch
// serves the call, and a refused one keeps its user name in the dialog that asks again.
TEST(OneLoginWindowTest, OneServerAndRealmAsksOnceForTheFetchAndTheCall) {
  const AuthServerProcess server("Basic", "alice", "s3cret!", "Staff", true);
  TForm1 form(server.Url() + "Authenticate.asmx?wsdl");
  MessageBoxWatcher boxes;
  DialogDriver driver{{"alice", "wrong"}, {"alice", "s3cret!"}};
  ClickWith(form, "10001");
  ClickWith(form, "10002");
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(OutputFields(form)[2], QString::fromUtf8("张三"));
  ASSERT_EQ(driver.Seen().size(), 2u);
  EXPECT_EQ(driver.Seen()[0].userName, "");
  EXPECT_TRUE(driver.Seen()[1].lines.join("\n").contains("refused"));
  EXPECT_EQ(driver.Seen()[1].userName, "alice");
  EXPECT_EQ(driver.Seen()[1].password, "");
}
