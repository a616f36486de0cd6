#include "ErrorDisplay.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <algorithm>

#include "Errors.h"
#include "MessageText.h"

namespace {

// A box taller than the screen hides its button, and laying out megabytes of text holds the
// window for seconds: the box shows the start of a long message and says how much it leaves out.
constexpr qsizetype ShownCharacters = 2000;
constexpr qsizetype ShownLines = 30;

// `text` as the box shows it: at most ShownCharacters characters in ShownLines lines.
QString ShownText(const QString& text) {
  qsizetype cut = std::min(text.size(), ShownCharacters);
  qsizetype lineEnd = -1;
  for (qsizetype line = 0; line < ShownLines && (lineEnd = text.indexOf('\n', lineEnd + 1)) >= 0;)
    ++line;
  if (lineEnd >= 0) cut = std::min(cut, lineEnd);
  if (cut == text.size()) return text;
  if (text[cut].isLowSurrogate()) --cut;  // a character is never split
  qsizetype left = 0;
  for (qsizetype i = cut; i < text.size(); ++i) left += text[i].isLowSurrogate() ? 0 : 1;
  return text.left(cut) +
         QCoreApplication::translate("ErrorDisplay", "\n\n[%1 more characters not shown]")
             .arg(left);
}

}  // namespace

void ShowException(std::exception_ptr error) noexcept {
  std::string message;
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    return;
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "Unknown error";
  }
  try {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                    ShownText(QString::fromUtf8(MessageText(message))), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
  } catch (...) {
  }
}
