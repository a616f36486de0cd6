#include "Unit1.h"

#include "Authenticate.h"
#include "CredentialsPrompt.h"
#include "ErrorDisplay.h"
#include "WindowPlacement.h"
#include "ui_Unit1.h"

namespace {

std::u16string ToCallText(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                        static_cast<size_t>(text.size()));
}

QString ToWindowText(const std::u16string& text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

}  // namespace

TForm1::TForm1(const std::string& wsdlLocation, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TForm1>()) {
  ui_->setupUi(this);
  // The form's position is not applied by setupUi; the window stands where it was designed, as
  // long as it fits on the screen there.
  PlaceOnScreen(*this, QPoint(297, 259));
  ConfigureAuthenticateProxy(rio_, wsdlLocation);
  rio_.SetErrorHandler(PromptForCredentials);
  connect(ui_->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  ui_->Edit1->setFocus();
}

TForm1::~TForm1() = default;

QLineEdit* TForm1::Edit1() const { return ui_->Edit1; }
QLineEdit* TForm1::Edit2() const { return ui_->Edit2; }
QLineEdit* TForm1::Edit3() const { return ui_->Edit3; }
QLineEdit* TForm1::Edit4() const { return ui_->Edit4; }
QLineEdit* TForm1::Edit5() const { return ui_->Edit5; }
QPushButton* TForm1::Button1() const { return ui_->Button1; }

// Errors are shown here, in the handler: they must never unwind through Qt's dispatch.
void TForm1::Button1Click() {
  try {
    CallUserAuth();
  } catch (...) {
    ShowException(std::current_exception());
  }
}

void TForm1::CallUserAuth() {
  AuthenticateSoap& service = rio_.QueryInterface(IID_AuthenticateSoap);
  const std::unique_ptr<ResultInfo> result = service.UserAuth(ToCallText(ui_->Edit5->text()));
  // An answer without a record clears the fields.
  const ResultInfo none;
  const ResultInfo& shown = result ? *result : none;
  ui_->Edit1->setText(ToWindowText(shown.Code));
  ui_->Edit2->setText(ToWindowText(shown.CardType));
  ui_->Edit3->setText(ToWindowText(shown.UserName));
  ui_->Edit4->setText(ToWindowText(shown.UserID));
}
