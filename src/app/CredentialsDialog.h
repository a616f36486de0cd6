#pragma once
// The small dialog that asks for a user name and password when a server or proxy demands a
// login. It has no parent: the desktop owns it.

#include <QDialog>
#include <QString>

#include "transport/InteractiveErrorHandler.h"

class QLineEdit;

class CredentialsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CredentialsDialog(const THandlerContext& context);

  QString UserName() const;
  QString Password() const;

 private:
  QLineEdit* userName_;
  QLineEdit* password_;
};
