// A real click in the window against the real ASP.NET service.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "AspNetPeer.h"
#include "MessageBoxWatcher.h"
#include "Unit1.h"

namespace {

AspNetPeer* const peer = AspNetPeer::Register();

QString Utf8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

class WindowInteropTest : public ::testing::Test {
 protected:
  void Click(const QString& authId) {
    form.Edit5()->setText(authId);
    QTest::mouseClick(form.Button1(), Qt::LeftButton);
  }

  QStringList Fields() const {
    return {form.Edit1()->text(), form.Edit2()->text(), form.Edit3()->text(), form.Edit4()->text()};
  }

  TForm1 form{peer->WsdlUrl()};
};

TEST_F(WindowInteropTest, ShowsASamplePersonThenClearsTheFieldsForNull) {
  MessageBoxWatcher watcher;
  Click("10002");
  EXPECT_EQ(Fields(), QStringList({"0", Utf8("身份证"), Utf8("李梅"), "310104198511110026"}));
  Click("null");
  EXPECT_EQ(Fields(), QStringList({"", "", "", ""}));
  EXPECT_TRUE(watcher.Boxes().empty());
}

TEST_F(WindowInteropTest, ShowsAFaultAsItsFaultStringAndKeepsTheFields) {
  Click("10003");
  const QStringList shown = Fields();
  MessageBoxWatcher watcher;
  Click("fault");
  ASSERT_EQ(watcher.Boxes().size(), 1u);
  EXPECT_EQ(watcher.Boxes()[0].title, "Project1");
  EXPECT_EQ(watcher.Boxes()[0].text, Utf8("认证服务暂时不可用。\n请稍后再试。\n(AuthID: fault)"));
  EXPECT_EQ(Fields(), shown);
}
