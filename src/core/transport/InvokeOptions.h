#pragma once
// The options of a service invocation that the transport holds.

#include "OptionSet.h"

enum class TWebServiceInvokeOption { soAutoCheckAccessPointViaUDDI };
using TWebServiceInvokeOptions = OptionSet<TWebServiceInvokeOption>;

using enum TWebServiceInvokeOption;
