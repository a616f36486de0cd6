// A real click in the window against the real ASP.NET service.

#include <gtest/gtest.h>

#include "AspNetPeer.h"
#include "FormDriver.h"
#include "MessageBoxWatcher.h"
#include "Unit1.h"

namespace {

// Register runs while the program's globals are initialised, before main starts any test; the
// fixture's member uses the pointer later.
AspNetPeer* const peer = AspNetPeer::Register();

QString Utf8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

class WindowInteropTest : public ::testing::Test {
 protected:
  void Click(const QString& authId) { ClickWith(form, authId); }
  QStringList Fields() const { return OutputFields(form); }

  // Built anew for each test, so no field text carries over between tests.
  TForm1 form{peer->WsdlUrl()};
};

TEST_F(WindowInteropTest, ShowsASamplePersonThenClearsTheFieldsForNull) {
  MessageBoxWatcher watcher;
  Click("10002");
  EXPECT_EQ(Fields(), QStringList({"0", Utf8("身份证"), Utf8("李梅"), "310104198511110026"}));
  // The first click filled all four fields, so empty ones here prove clearing.
  Click("null");
  EXPECT_EQ(Fields(), QStringList({"", "", "", ""}));
  EXPECT_TRUE(watcher.Boxes().empty());
}

TEST_F(WindowInteropTest, ShowsAFaultAsItsFaultStringAndKeepsTheFields) {
  Click("10003");
  // A successful call fills the fields first; with empty ones, a fault that wiped them would go
  // unnoticed.
  const QStringList shown = Fields();
  MessageBoxWatcher watcher;
  Click("fault");
  ASSERT_EQ(watcher.Boxes().size(), 1u);
  EXPECT_EQ(watcher.Boxes()[0].title, "Project1");
  EXPECT_EQ(watcher.Boxes()[0].text, Utf8("认证服务暂时不可用。\n请稍后再试。\n(AuthID: fault)"));
  EXPECT_EQ(Fields(), shown);
}
