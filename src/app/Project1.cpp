// The program's entry: registrations, the application, the main window and its message loop.

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Authenticate.h"
#include "CommandLine.h"
#include "ErrorDisplay.h"
#include "Errors.h"
#include "PassphraseDialog.h"
#include "ProgramTitle.h"
#include "QtOptions.h"
#include "TlsAtStart.h"
#include "Translations.h"
#include "Unit1.h"
#include "platform/ProgramStart.h"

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

// The application with the program's title, icon and translations, given Qt's own options.
void StartApplication(std::optional<TApplication>& application, QtArguments& qt) {
  application.emplace(qt.Count(), qt.Values());
  // The title captions the error boxes. Set as the name, not the display name, which the
  // window system would append to the window's own caption.
  QApplication::setApplicationName(ProgramTitle(QApplication::applicationFilePath()));
  QApplication::setDesktopFileName(QStringLiteral("org.example.AuthenticateClient"));
  QApplication::setWindowIcon(ProgramIcon());
  InstallTranslations(QLocale::system());
}

// A settings file that refused the line is said in a box as well, where a display is named:
// started from a menu, the program has no terminal to say it on.
void ShowSettingsRefusal(const CommandLine& line, std::optional<TApplication>& application,
                         QtArguments& qt) {
  const auto refused = std::ranges::find_if(
      line.settingsFiles, [](const SettingsFileRead& file) { return !file.refusal.empty(); });
  if (refused == line.settingsFiles.end() ||
      (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")))
    return;
  StartApplication(application, qt);
  ShowException(std::make_exception_ptr(Exception(refused->refusal)));
}

}  // namespace

int main(int argc, char* argv[]) {
  ReachParentConsole();
  std::vector<std::string> args = CommandArguments(argc, argv);
  QtArguments qt(argv[0], TakeQtOptions(args));
  const CommandLine line = ParseCommandLine(args);
  std::optional<TApplication> application;
  switch (line.action) {
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
      std::fputs(line.message.c_str(), stdout);
      return 0;
    case CommandLine::Action::Refuse:
      std::fputs(line.message.c_str(), stderr);
      ShowSettingsRefusal(line, application, qt);
      return 2;
    case CommandLine::Action::Run:
      break;
  }
  // The window system starts only once the passphrase dialog or the window needs it, so a TLS
  // file that cannot be used is reported without it.
  const auto ask = [&](const std::string& file, bool refused) {
    if (!application) StartApplication(application, qt);
    return AskPassphraseInDialog(file, refused);
  };
  TTlsSettings tls;
  const auto writeError = [](const std::string& text) { std::fputs(text.c_str(), stderr); };
  switch (ReadTlsAtStart(tls, line.settings, ask, "Project1", writeError)) {
    case TlsStart::Ready:
      break;
    case TlsStart::Failed:
      return 2;
    case TlsStart::NoPassphrase:
      return 1;  // the certificate the user asked for cannot be shown
  }
  RegisterAuthenticateSoap(line.settings.targetNamespace);
  if (!application) StartApplication(application, qt);

  TForm1 Form1(line.settings.wsdlLocation);
  UseScalableFont(Form1);
  Form1.HTTPRIO1().SetTls(tls);
  Form1.show();
  return application->exec();
}
