// A bare Qt program that shows the same widgets as the main window, from the same form, and
// nothing else; ended when the window is first painted.

#include <QApplication>
#include <QWidget>

#include "ShownReport.h"
#include "ui_Unit1.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  ShownReport report;
  application.installEventFilter(&report);
  QWidget window;
  Ui::TForm1 form;
  form.setupUi(&window);
  window.show();
  return application.exec();
}
