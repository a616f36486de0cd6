/*
 * Runs the login dialog on the stack, so that exec() blocks until the user decides and the fields
 * can still be read afterwards.
 */
#include "CredentialsPrompt.h"

#include "CredentialsDialog.h"

THandlerAnswer PromptForCredentials(const THandlerContext& context) {
  if (!context.Challenged) return THandlerAnswer::GoOn;
  CredentialsDialog dialog(context);
  if (dialog.exec() != QDialog::Accepted) return THandlerAnswer::Cancelled;
  context.SetCredentials(dialog.UserName().toStdString(), dialog.Password().toStdString());
  return THandlerAnswer::SendAgain;
}
