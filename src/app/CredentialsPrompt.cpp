#include "CredentialsPrompt.h"

#include "CredentialsDialog.h"

THandlerAnswer PromptForCredentials(const THandlerContext& context) {
  if (!context.Challenged) return THandlerAnswer::GoOn;
  CredentialsDialog dialog(context);
  if (dialog.exec() != QDialog::Accepted) return THandlerAnswer::Cancelled;
  context.SetCredentials(dialog.UserName().toStdString(), dialog.Password().toStdString());
  return THandlerAnswer::SendAgain;
}

void InstallCredentialsPrompt(THTTPRIO& rio) {
  auto install = [](THTTPReqResp& transport) {
    if (!transport.ErrorHandler) transport.ErrorHandler = PromptForCredentials;
  };
  install(rio.HTTPWebNode());
  if (TWSDLView* view = rio.WSDLView(); view && view->WSDL)
    install(view->WSDL->Loader().Transport());
}
