/*
 * Checks what the user sees of an error: the program's title and the message box ShowException
 * opens. Each box test creates a MessageBoxWatcher before the call, then reads the boxes it
 * recorded. The expected texts include the period MessageText adds, which also counts towards the
 * length limit.
 */
#include "ErrorDisplay.h"

#include <gtest/gtest.h>

#include "Errors.h"
#include "MessageBoxWatcher.h"
#include "ProgramTitle.h"

TEST(ProgramTitle, IsTheFileNameCutAtItsFirstPeriodWithTheRestLowerCased) {
  // Only the file name is cut, so the period in "/dir.d" does not matter, while ".hidden" begins
  // with one and leaves nothing. The first letter keeps its case: "PROJECT1.EXE" gives "Project1",
  // but "project1.bin.old" gives "project1".
  const std::vector<std::pair<QString, QString>> cases = {
      {"/usr/bin/Project1", "Project1"},
      {"C:/Apps/PROJECT1.EXE", "Project1"},
      {"/opt/x/project1.bin.old", "project1"},
      {"/bin/AUTH-Client", "Auth-client"},
      {"Project1", "Project1"},
      {"/dir.d/.hidden", ""},
  };
  for (const auto& [path, title] : cases)
    EXPECT_EQ(ProgramTitle(path), title) << path.toStdString();
}

TEST(ShowException, ShowsOneApplicationModalCriticalBoxCaptionedWithTheTitle) {
  MessageBoxWatcher watcher;
  ShowException(std::make_exception_ptr(ESOAPHTTPException("Not Found (404) - 'http://h/'", 404)));
  ASSERT_EQ(watcher.Boxes().size(), 1u);
  const ShownBox& box = watcher.Boxes()[0];
  EXPECT_EQ(box.title, "Project1");
  // No period is added here, because the closing quote mark sorts before one.
  EXPECT_EQ(box.text, "Not Found (404) - 'http://h/'");
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.modality, Qt::ApplicationModal);
  EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST(ShowException, ShowsMarkupAsPlainText) {
  MessageBoxWatcher watcher;
  ShowException(std::make_exception_ptr(Exception("<b>bold</b> & co")));
  ASSERT_EQ(watcher.Boxes().size(), 1u);
  // The tags arrive as typed, and the period follows the final letter.
  EXPECT_EQ(watcher.Boxes()[0].text, "<b>bold</b> & co.");
  EXPECT_EQ(watcher.Boxes()[0].format, Qt::PlainText);
}

TEST(ShowException, ShowsNothingForASilentAbort) {
  MessageBoxWatcher watcher;
  ShowException(std::make_exception_ptr(EAbort()));
  EXPECT_TRUE(watcher.Boxes().empty());
}

// A box taller than the screen would hide its button: a long message is shown cut, with the
// number of characters left out.
TEST(ShowException, ShowsTheStartOfALongMessageAndHowMuchIsLeftOut) {
  const QString note = QStringLiteral("\n\n[%1 more characters not shown]");
  QString lines;
  for (int i = 0; i < 100; ++i) lines += QStringLiteral("line %1\n").arg(i);
  // The character after the 1999 letters takes two UTF-16 units, so a cut at 2000 would fall
  // between its halves. The cut moves back to 1999, and the note counts that character once: with
  // "b", "c" and the added period, 4 are left out.
  const QString cjk = QString(1999, u'a') + QString::fromUtf8("\xF0\xA0\x80\x80") + "bc";
  struct Case {
    const char* name;
    QString message;
    QString shown;
  };
  const std::vector<Case> cases = {
      {.name = "200 000 characters",
       .message = QString(200000, u'x'),
       .shown = QString(2000, u'x') + note.arg(198001)},  // the "." added counts too
      {.name = "5 000 000 characters",
       .message = QString(5000000, u'x'),
       .shown = QString(2000, u'x') + note.arg(4998001)},
      {.name = "100 lines",
       .message = lines,
       .shown = lines.left(lines.indexOf("line 30")).chopped(1) +
                note.arg(lines.size() - lines.indexOf("line 30") + 1)},
      {.name = "a character is never split",
       .message = cjk,
       .shown = QString(1999, u'a') + note.arg(4)},
      {.name = "2000 characters",
       .message = QString(1999, u'x'),
       .shown = QString(1999, u'x') + "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageBoxWatcher watcher;
    ShowException(std::make_exception_ptr(Exception(c.message.toStdString())));
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_EQ(watcher.Boxes()[0].text.size(), c.shown.size());
    // Compared as a plain condition, so that a failure prints the last 60 characters, where the
    // note stands, and not two texts of some 2000.
    EXPECT_TRUE(watcher.Boxes()[0].text == c.shown)
        << watcher.Boxes()[0].text.right(60).toStdString();
  }
}
