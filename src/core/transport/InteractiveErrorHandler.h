#pragma once
// The seam through which the transport asks the user what to do about the outcome of a send,
// for example to enter credentials the server demands.

#include <functional>

enum class THandlerAnswer {
  GoOn,       // carry on as if nothing had been asked
  Cancelled,  // end the call silently (EAbort)
  SendAgain,  // the handler changed something: send the same request again
};

// Called with libcurl's code for the send (CURLE_OK after one that succeeded) and the status of
// the answer (0 when none has arrived). Only a handler that changed something for the request
// answers SendAgain.
using TInteractiveErrorHandler = std::function<THandlerAnswer(int errorCode, long statusCode)>;
