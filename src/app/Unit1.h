#pragma once
// The main window: the authentication text in, the four texts of the answer out.

#include <QWidget>
#include <memory>
#include <string>

#include "soap/THTTPRIO.h"

namespace Ui {
class TForm1;
}
class QLineEdit;
class QPushButton;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(const std::string& wsdlLocation, QWidget* parent = nullptr);
  ~TForm1() override;

  QLineEdit* Edit1() const;
  QLineEdit* Edit2() const;
  QLineEdit* Edit3() const;
  QLineEdit* Edit4() const;
  QLineEdit* Edit5() const;
  QPushButton* Button1() const;
  THTTPRIO& HTTPRIO1() { return rio_; }

 public slots:
  void Button1Click();

 private:
  void CallUserAuth();

  std::unique_ptr<Ui::TForm1> ui_;
  THTTPRIO rio_;
};
