#pragma once
// Records and closes every message box that opens while it watches.

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <vector>

struct ShownBox {
  QString title;
  QString text;
  QMessageBox::Icon icon;
  Qt::WindowModality modality;
  QMessageBox::StandardButtons buttons;
  Qt::TextFormat format;
};

class MessageBoxWatcher : public QObject {
  Q_OBJECT

 public:
  MessageBoxWatcher();
  const std::vector<ShownBox>& Boxes() const { return boxes_; }

 private slots:
  void Look();

 private:
  QTimer timer_;
  std::vector<ShownBox> boxes_;
};
