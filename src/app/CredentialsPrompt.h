#pragma once
// The program's interactive error handler: a login dialog when a server or proxy demands one.

#include "transport/InteractiveErrorHandler.h"

// For a challenge, asks for a user name and password: OK keeps them on the challenged transport
// and sends again, Cancel cancels. Every other outcome goes on.
THandlerAnswer PromptForCredentials(const THandlerContext& context);
