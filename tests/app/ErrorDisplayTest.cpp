#include "ErrorDisplay.h"

#include <gtest/gtest.h>

#include "Errors.h"
#include "MessageBoxWatcher.h"
#include "ProgramTitle.h"

TEST(ProgramTitle, IsTheFileNameCutAtItsFirstPeriodWithTheRestLowerCased) {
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
  EXPECT_EQ(box.text, "Not Found (404) - 'http://h/'");
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.modality, Qt::ApplicationModal);
  EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST(ShowException, ShowsMarkupAsPlainText) {
  MessageBoxWatcher watcher;
  ShowException(std::make_exception_ptr(Exception("<b>bold</b> & co")));
  ASSERT_EQ(watcher.Boxes().size(), 1u);
  EXPECT_EQ(watcher.Boxes()[0].text, "<b>bold</b> & co.");
  EXPECT_EQ(watcher.Boxes()[0].format, Qt::PlainText);
}

TEST(ShowException, ShowsNothingForASilentAbort) {
  MessageBoxWatcher watcher;
  ShowException(std::make_exception_ptr(EAbort()));
  EXPECT_TRUE(watcher.Boxes().empty());
}
