// The program's start-up as its own main() does it (command line, registrations, application,
// main window), ended when the window is first painted.

#include <QApplication>
#include <string>
#include <vector>

#include "Authenticate.h"
#include "CommandLine.h"
#include "ProgramTitle.h"
#include "ShownReport.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (line.action != CommandLine::Action::Run) return 2;
  RegisterAuthenticateSoap(line.settings.targetNamespace);
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  ShownReport report;
  application.installEventFilter(&report);
  QApplication::setApplicationName(ProgramTitle(QApplication::applicationFilePath()));
  TForm1 Form1(line.settings.wsdlLocation);
  Form1.show();
  return application.exec();
}
