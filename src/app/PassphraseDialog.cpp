/*
 * Asks for a certificate's passphrase in a modal form and turns the outcome into an optional
 * string. AskPassphraseInDialog builds a new dialog for each question, so a repeated one starts
 * with an empty field and, when `refused` is set, an extra line saying why it is asked again.
 */
#include "PassphraseDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "PlainLabel.h"

PassphraseDialog::PassphraseDialog(const QString& file, bool refused)
    : passphrase_(new QLineEdit) {
  setWindowTitle(QApplication::applicationDisplayName());
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      PlainLabel(tr("The client certificate %1 is protected by a passphrase.").arg(file),
                 "CertificateLabel"));
  if (refused)
    layout->addWidget(PlainLabel(tr("That passphrase does not open it: try again."),
                                 "RefusedLabel"));
  passphrase_->setObjectName(QStringLiteral("PassphraseEdit"));
  passphrase_->setEchoMode(QLineEdit::Password);
  auto* fields = new QFormLayout;
  fields->addRow(tr("Passphrase:"), passphrase_);
  // The edit gets its parent, and with it its owner, when the form joins the dialog's layout.
  layout->addLayout(fields);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  passphrase_->setFocus();
}

QString PassphraseDialog::Passphrase() const { return passphrase_->text(); }

std::optional<std::string> AskPassphraseInDialog(const std::string& file, bool refused) {
  PassphraseDialog dialog(QString::fromStdString(file), refused);
  // Cancel is kept apart from an empty entry: OK on an empty field returns an empty string, not
  // nullopt.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Passphrase().toStdString();
}
