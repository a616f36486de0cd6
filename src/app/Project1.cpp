// The program's entry: registrations, the application, the main window and its message loop.

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Authenticate.h"
#include "CommandLine.h"
#include "ErrorDisplay.h"
#include "Errors.h"
#include "PassphraseDialog.h"
#include "ProgramTitle.h"
#include "TlsOptions.h"
#include "Translations.h"
#include "Unit1.h"

namespace {

// Backstop for errors that escape an event handler some other way than the ones that catch
// their own.
class TApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (...) {
      ShowException(std::current_exception());
      return false;
    }
  }
};

// The icon in every size rendered at build time.
QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 128, 256})
    icon.addFile(QStringLiteral(":/icons/%1/Project1.png").arg(size), QSize(size, size));
  return icon;
}

// The files of the TLS options, read before anything of the window system starts; none, with
// the reason on stderr, when one cannot be used.
std::optional<TTlsSettings> ReadTls(const ProgramSettings& settings) {
  try {
    return ReadTlsSettings(settings);
  } catch (const Exception& e) {
    std::fprintf(stderr, "Project1: %s\n", e.what());
    return std::nullopt;
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
      std::fputs(line.message.c_str(), stdout);
      return 0;
    case CommandLine::Action::Refuse:
      std::fputs(line.message.c_str(), stderr);
      return 2;
    case CommandLine::Action::Run:
      break;
  }
  std::optional<TTlsSettings> tls = ReadTls(line.settings);
  if (!tls) return 2;

  RegisterAuthenticateSoap(line.settings.targetNamespace);

  int qtArgc = 1;  // Qt gets no options of its own from the command line
  TApplication application(qtArgc, argv);
  // The title captions the error boxes. Set as the name, not the display name, which the
  // window system would append to the window's own caption.
  QApplication::setApplicationName(ProgramTitle(QApplication::applicationFilePath()));
  QApplication::setDesktopFileName(QStringLiteral("org.example.AuthenticateClient"));
  QApplication::setWindowIcon(ProgramIcon());
  InstallTranslations(QLocale::system());
  try {
    UnlockClientCertificate(tls->ClientCertificate, line.settings.clientCertificate,
                            AskPassphraseInDialog);
  } catch (const EAbort&) {
    return 1;  // no passphrase given: the certificate the user asked for cannot be shown
  }

  TForm1 Form1(line.settings.wsdlLocation);
  Form1.HTTPRIO1().SetTls(*tls);
  Form1.show();
  return application.exec();
}
