// GoogleTest entry for tests of the window: one QApplication, offscreen unless a platform is set.

#include <gtest/gtest.h>

#include <QApplication>

#include "Authenticate.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Project1"));
  RegisterAuthenticateSoap(std::string(DefaultTargetNamespace));
  return RUN_ALL_TESTS();
}
