#include "ErrorDisplay.h"

#include <QApplication>
#include <QMessageBox>

#include "Errors.h"

QString MessageText(const QString& message) {
  if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
  return message;
}

void ShowException(std::exception_ptr error) noexcept {
  QString message;
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    return;
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
  } catch (...) {
    message = QStringLiteral("Unknown error");
  }
  try {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                    MessageText(message), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
  } catch (...) {
  }
}
