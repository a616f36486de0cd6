// GoogleTest entry for tests of the window: one QApplication, offscreen unless a platform is set.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "Authenticate.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Project1"));
  RegisterAuthenticateSoap(std::string(DefaultTargetNamespace));
  return RUN_ALL_TESTS();
}
