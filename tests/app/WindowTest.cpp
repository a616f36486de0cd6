// The window as built from its form: captions, geometry, tab order, focus and the button.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "Unit1.h"

namespace {

// What one control must look like: its object name, its place within the window and its caption in
// UTF-8, which for an edit field is the text it starts with.
struct Placed {
  const char* name;
  QRect geometry;
  const char* caption;
};

}  // namespace

class WindowTest : public ::testing::Test {
 protected:
  // Built anew for each test. No server is started for this address, and none of the tests makes a
  // call.
  TForm1 form{"http://127.0.0.1:9/Authenticate.asmx?wsdl"};
};

TEST_F(WindowTest, ShowsTheDesignedCaptionsAndGeometry) {
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("调用C#的Web Service"));
  EXPECT_EQ(form.pos(), QPoint(297, 259));
  EXPECT_EQ(form.size(), QSize(319, 201));
  const std::vector<Placed> controls = {
      {"Label1", {40, 68, 60, 13}, "错误代码："},
      {"Label2", {52, 100, 48, 13}, "卡类别："},
      {"Label3", {40, 132, 60, 13}, "用户姓名："},
      {"Label4", {40, 164, 60, 13}, "身份证号："},
      {"Label5", {11, 12, 89, 13}, "输入认证信息："},
      {"Edit1", {112, 64, 177, 21}, ""},
      {"Button1", {128, 36, 75, 25}, "调用"},
      {"Edit2", {112, 96, 177, 21}, ""},
      {"Edit3", {112, 128, 177, 21}, ""},
      {"Edit4", {112, 160, 177, 21}, ""},
      {"Edit5", {112, 8, 177, 21}, ""},
  };
  for (const Placed& c : controls) {
    // Found by object name; the assertion below ends the test before a missing control is
    // dereferenced.
    auto* widget = form.findChild<QWidget*>(c.name);
    ASSERT_NE(widget, nullptr) << c.name;
    EXPECT_EQ(widget->geometry(), c.geometry) << c.name;
    QString caption;
    // A cast to the wrong class gives null, so one branch at most sets the caption.
    if (auto* label = qobject_cast<QLabel*>(widget)) caption = label->text();
    if (auto* button = qobject_cast<QPushButton*>(widget)) caption = button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      caption = edit->text();
      EXPECT_FALSE(edit->isReadOnly()) << c.name;
      EXPECT_EQ(edit->echoMode(), QLineEdit::Normal) << c.name;
    }
    EXPECT_EQ(caption, QString::fromUtf8(c.caption)) << c.name;
  }
}

TEST_F(WindowTest, TabsFromEdit1ThroughTheButtonToEdit5Last) {
  const std::vector<QWidget*> order = {form.Edit1(), form.Button1(), form.Edit2(),
                                       form.Edit3(), form.Edit4(),   form.Edit5()};
  for (size_t i = 0; i < order.size(); ++i) {
    // The focus chain also runs through widgets that take no focus, such as labels, so those are
    // skipped. The chain is a ring, so the search comes round to a control that does.
    QWidget* next = order[i]->nextInFocusChain();
    while (next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
    // The remainder closes the ring: after Edit5, at index 5, comes index 6 % 6 = 0, Edit1.
    EXPECT_EQ(next, order[(i + 1) % order.size()]) << i;
  }
}

TEST_F(WindowTest, GivesTheFirstFocusToEdit1) {
  form.show();
  // The application has no focus widget until one of its windows is active, hence the wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  EXPECT_EQ(QApplication::focusWidget(), form.Edit1());
}

TEST_F(WindowTest, EnterAndEscapeDoNotPressTheButton) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QSignalSpy clicks(form.Button1(), &QPushButton::clicked);
  EXPECT_FALSE(form.Button1()->isDefault());
  EXPECT_FALSE(form.Button1()->autoDefault());
  // Keys go to a field, where a default button would react, and to the button itself. The casts
  // give the list one element type.
  for (QWidget* focus :
       {static_cast<QWidget*>(form.Edit5()), static_cast<QWidget*>(form.Button1())}) {
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_Return);
    QTest::keyClick(focus, Qt::Key_Enter);
    QTest::keyClick(focus, Qt::Key_Escape);
  }
  EXPECT_EQ(clicks.count(), 0);
  // Escape must not have closed the window either.
  EXPECT_TRUE(form.isVisible());
}
