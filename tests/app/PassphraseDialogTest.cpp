// The passphrase of a locked client certificate, asked in the real dialog driven offscreen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "Errors.h"
#include "PassphraseDialog.h"
#include "PrivateCA.h"
#include "TlsOptions.h"
#include "transport/TlsFiles.h"

namespace {

// Answers each passphrase dialog with the next passphrase, or Cancel when none is left, and
// records whether it said the last one was refused.
class PassphraseDriver : public QObject {
 public:
  explicit PassphraseDriver(QStringList passphrases) : passphrases_(std::move(passphrases)) {
    connect(&timer_, &QTimer::timeout, this, &PassphraseDriver::Look);
    timer_.start(10);
  }
  const std::vector<bool>& Refusals() const { return refusals_; }

 private:
  void Look() {
    auto* dialog = qobject_cast<PassphraseDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    refusals_.push_back(dialog->findChild<QLabel*>("RefusedLabel") != nullptr);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    if (passphrases_.isEmpty()) {
      QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
      return;
    }
    dialog->findChild<QLineEdit*>("PassphraseEdit")->setText(passphrases_.takeFirst());
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  }

  QTimer timer_;
  QStringList passphrases_;
  std::vector<bool> refusals_;
};

PrivateCA& CA() {
  static PrivateCA ca;
  return ca;
}

}  // namespace

TEST(PassphraseDialog, AsksAgainAfterAWrongPassphraseUntilOneOpensTheKey) {
  for (const char* file : {"client-locked.pem", "client.p12"}) {
    SCOPED_TRACE(file);
    TClientCertificate certificate = ReadClientCertificate(CA().File(file));
    PassphraseDriver driver({QStringLiteral("wrong"), QString::fromUtf8(PrivateCA::Passphrase)});
    UnlockClientCertificate(certificate, CA().File(file), AskPassphraseInDialog);
    EXPECT_EQ(certificate.Passphrase, PrivateCA::Passphrase);
    EXPECT_EQ(driver.Refusals(), (std::vector<bool>{false, true}));
  }
}

TEST(PassphraseDialog, CancelIsTheSilentAbortAndAnOpenKeyAsksNothing) {
  TClientCertificate locked = ReadClientCertificate(CA().File("client-locked.pem"));
  PassphraseDriver cancel({});
  EXPECT_THROW(UnlockClientCertificate(locked, CA().File("client-locked.pem"),
                                       AskPassphraseInDialog),
               EAbort);
  EXPECT_EQ(cancel.Refusals().size(), 1u);

  TClientCertificate open = ReadClientCertificate(CA().File("client.pem"));
  PassphraseDriver none({});
  UnlockClientCertificate(open, CA().File("client.pem"), AskPassphraseInDialog);
  QTest::qWait(50);
  EXPECT_TRUE(none.Refusals().empty());
}
