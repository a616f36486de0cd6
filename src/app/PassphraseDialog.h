#pragma once
// The dialog that asks for the passphrase of the client certificate at start-up. It has no
// parent: the desktop owns it.

#include <QDialog>
#include <QString>
#include <optional>
#include <string>

class QLineEdit;

class PassphraseDialog : public QDialog {
  Q_OBJECT

 public:
  // `refused`: the passphrase given last did not open the certificate.
  PassphraseDialog(const QString& file, bool refused);

  QString Passphrase() const;

 private:
  QLineEdit* passphrase_;
};

// Asks in the dialog; none when the user cancels. Fits the prompt of the TLS options.
std::optional<std::string> AskPassphraseInDialog(const std::string& file, bool refused);
