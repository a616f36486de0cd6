#pragma once
// What userauth says about the run itself on standard error, each line led by "userauth: ".

#include <string>

#include "UserauthLine.h"

// With --verbose, before the first call: the settings the run goes by, then each settings file
// looked at and what it gave.
std::string SettingsReport(const UserauthLine& line);

// With --verbose, once the first call has resolved them from the WSDL document: the address the
// calls are posted to and their SOAP action.
std::string ServiceReport(const std::string& address, const std::string& soapAction);

// On a terminal waiting for AuthIDs typed on it: how to give them and how to end.
std::string InputHint();

// After the WSDL document failed to load: the later AuthIDs are not called; `written`: each is
// written with that failure all the same.
std::string NotCalledNotice(bool written);
