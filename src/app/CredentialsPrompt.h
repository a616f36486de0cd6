#pragma once
// The program's interactive error handler: a login dialog when a server or proxy demands one.

#include "soap/THTTPRIO.h"
#include "transport/InteractiveErrorHandler.h"

// For a challenge, asks for a user name and password: OK keeps them on the challenged transport
// and sends again, Cancel cancels. Every other outcome goes on.
THandlerAnswer PromptForCredentials(const THandlerContext& context);

// Gives the proxy's transport, and the transport of its current WSDL document, the prompt where
// they have no handler yet.
void InstallCredentialsPrompt(THTTPRIO& rio);
