#pragma once
// One interactive error handler for every transport of a proxy.

#include "soap/THTTPRIO.h"
#include "transport/InteractiveErrorHandler.h"

// Gives the proxy's transport, and the transport of its current WSDL document, `handler` where
// they have none yet. Called before each call: a new WSDL location brings a new document.
void InstallErrorHandler(THTTPRIO& rio, const TInteractiveErrorHandler& handler);
