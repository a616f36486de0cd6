#include "FormDriver.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

void ClickWith(TForm1& form, const QString& authId) {
  form.Edit5()->setText(authId);
  QTest::mouseClick(form.Button1(), Qt::LeftButton);
}

QStringList OutputFields(const TForm1& form) {
  return {form.Edit1()->text(), form.Edit2()->text(), form.Edit3()->text(), form.Edit4()->text()};
}
