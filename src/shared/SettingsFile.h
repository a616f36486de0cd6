#pragma once
// One settings file: INI, UTF-8, one section [Service] with the keys WSDLLocation,
// TargetNamespace, CAFile and ClientCertificate, the service settings of the command line.
// Keys and the section name are matched without regard to ASCII letter case; a line may hold
// at most 199 bytes; "#" and ";" begin a comment line, and " ;" a comment after a value. A
// relative file name (WSDLLocation that is not a URL, CAFile, ClientCertificate) is taken from
// the file's folder. No password is read from a file: a WSDLLocation that holds one is refused.

#include <string>
#include <vector>

#include "ProgramOptions.h"

// Reads the file `name` over `settings`: the values it gives replace theirs. A missing file
// leaves them as they were.
SettingsFileRead ReadSettingsFile(const std::string& name, ProgramSettings& settings);

// What a file that is there gave, as --help and userauth's --verbose say it: "gives nothing",
// "gives WSDLLocation, CAFile", or "refused: line 3: why".
std::string WhatFileGave(const SettingsFileRead& file);
