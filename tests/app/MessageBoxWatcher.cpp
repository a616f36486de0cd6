#include "MessageBoxWatcher.h"

#include <QApplication>

MessageBoxWatcher::MessageBoxWatcher() {
  connect(&timer_, &QTimer::timeout, this, &MessageBoxWatcher::Look);
  timer_.start(10);
}

void MessageBoxWatcher::Look() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box || !box->isVisible()) return;
  boxes_.push_back({box->windowTitle(), box->text(), box->icon(), box->windowModality(),
                    box->standardButtons(), box->textFormat()});
  box->accept();
}
