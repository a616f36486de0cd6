/*
 * Builds a modal login form from one handler context: a line naming the proxy or server, then
 * lines for the realm, a refused attempt and an unencrypted connection where they apply, then the
 * two fields and the buttons. The texts are converted to QString during construction and no
 * reference to the context is kept. The caller runs the dialog with exec() and reads both fields
 * through the accessors while the dialog still exists.
 */
#include "CredentialsDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "PlainLabel.h"

CredentialsDialog::CredentialsDialog(const THandlerContext& context)
    : userName_(new QLineEdit), password_(new QLineEdit) {
  setWindowTitle(QApplication::applicationDisplayName());
  setModal(true);
  const QString server = QString::fromStdString(context.Server);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PlainLabel(context.Proxy
                             ? tr("The proxy %1 asks for a user name and password.").arg(server)
                             : tr("The server %1 asks for a user name and password.").arg(server),
                         "ServerLabel"));
  if (!context.Realm.empty())
    layout->addWidget(
        PlainLabel(tr("Realm: %1").arg(QString::fromStdString(context.Realm)), "RealmLabel"));
  if (context.Refused)
    layout->addWidget(PlainLabel(tr("The last attempt was refused: check the user name and password."),
                           "RefusedLabel"));
  if (!context.Encrypted)
    layout->addWidget(PlainLabel(tr("The connection is not encrypted: the password may be read on its "
                              "way."),
                           "UnencryptedLabel"));
  userName_->setObjectName(QStringLiteral("UserNameEdit"));
  password_->setObjectName(QStringLiteral("PasswordEdit"));
  // Masks the typed characters on screen only; text() still gives the real password.
  password_->setEchoMode(QLineEdit::Password);
  auto* fields = new QFormLayout;
  fields->addRow(tr("User name:"), userName_);
  fields->addRow(tr("Password:"), password_);
  // Joining the dialog's layout makes the dialog the parent of both edits, which were created
  // without one, so it deletes them.
  layout->addLayout(fields);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  // Accepting and rejecting end exec() with the result that PromptForCredentials tests.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // After a refused login only the password is to be typed again.
  userName_->setText(QString::fromStdString(context.UserName));
  (context.UserName.empty() ? userName_ : password_)->setFocus();
}

QString CredentialsDialog::UserName() const { return userName_->text(); }
QString CredentialsDialog::Password() const { return password_->text(); }
