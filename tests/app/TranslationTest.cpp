// The program's own texts and Qt's standard buttons in a Chinese locale, in the real dialogs and
// the error box offscreen; the texts that come from the server stay as they are.

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

#include "CredentialsDialog.h"
#include "ErrorDisplay.h"
#include "Errors.h"
#include "MessageBoxWatcher.h"
#include "PassphraseDialog.h"
#include "Translations.h"

namespace {

QString LabelText(const QWidget& dialog, const char* name) {
  const auto* label = dialog.findChild<QLabel*>(name);
  return label ? label->text() : QStringLiteral("(no label)");
}

QString ButtonText(const QWidget& dialog, QDialogButtonBox::StandardButton button) {
  return dialog.findChild<QDialogButtonBox*>()->button(button)->text();
}

}  // namespace

// One program for the Chinese locale alone: a translator, once installed, serves every window.
TEST(Translations, TheDialogsSpeakChineseInAChineseLocale) {
  InstallTranslations(QLocale(QLocale::Chinese, QLocale::China));
  THandlerContext context;
  context.Challenged = true;
  context.Refused = true;
  context.Server = "intranet.example:8080";
  context.Realm = "Staff <only>";
  const CredentialsDialog login(context);
  EXPECT_EQ(LabelText(login, "ServerLabel"),
            QString::fromUtf8("服务器 intranet.example:8080 要求输入用户名和密码。"));
  EXPECT_EQ(LabelText(login, "RealmLabel"), QString::fromUtf8("认证域：Staff <only>"));
  EXPECT_EQ(LabelText(login, "RefusedLabel"),
            QString::fromUtf8("上次登录被拒绝：请检查用户名和密码。"));
  EXPECT_EQ(LabelText(login, "UnencryptedLabel"),
            QString::fromUtf8("连接未加密：密码在传输途中可能被他人读取。"));
  EXPECT_EQ(ButtonText(login, QDialogButtonBox::Ok), QString::fromUtf8("确定"));
  EXPECT_EQ(ButtonText(login, QDialogButtonBox::Cancel), QString::fromUtf8("取消"));

  const PassphraseDialog passphrase(QStringLiteral("/home/me/me.p12"), true);
  EXPECT_EQ(LabelText(passphrase, "CertificateLabel"),
            QString::fromUtf8("客户端证书 /home/me/me.p12 受密码短语保护。"));
  EXPECT_EQ(ButtonText(passphrase, QDialogButtonBox::Cancel), QString::fromUtf8("取消"));

  MessageBoxWatcher watcher;
  ShowException(std::make_exception_ptr(Exception(std::string(2100, 'x'))));
  ASSERT_EQ(watcher.Boxes().size(), 1u);
  EXPECT_TRUE(watcher.Boxes()[0].text.endsWith(QString::fromUtf8("\n\n[另有 101 个字符未显示]")))
      << watcher.Boxes()[0].text.right(40).toStdString();
}
