/*
 * Composes the notices as strings and leaves the writing to the caller. Each line goes through
 * Line, which adds the prefix and the line feed, and both addresses pass through WithoutPassword
 * before they are shown.
 */
#include "Notices.h"

#include "SettingsFile.h"
#include "platform/Console.h"
#include "transport/HTTPAddress.h"

namespace {

std::string Line(const std::string& text) { return "userauth: " + text + "\n"; }

}  // namespace

std::string SettingsReport(const UserauthLine& line) {
  const ProgramSettings& settings = line.line.settings;
  std::string report = Line("WSDL location: " + WithoutPassword(settings.wsdlLocation));
  // Without a namespace in the settings, the text names the rule that applies instead of a value.
  report += Line("target namespace: " +
                 settings.targetNamespace.value_or("the WSDL document's, else http://tempuri.org/"));
  if (!settings.caFile.empty()) report += Line("CA file: " + settings.caFile);
  if (!settings.clientCertificate.empty())
    report += Line("client certificate: " + settings.clientCertificate);
  // A file that was not found is listed too, so the user sees where settings were looked for.
  for (const SettingsFileRead& file : line.line.settingsFiles)
    report += Line("settings file: " + file.name + " (" +
                   (file.found ? WhatFileGave(file) : "not there") + ")");
  return report;
}

std::string ServiceReport(const std::string& address, const std::string& soapAction) {
  // An empty action is shown as a pair of quotes, so the line does not look cut off.
  return Line("service address: " + WithoutPassword(address)) +
         Line("SOAP action: " + (soapAction.empty() ? "\"\"" : soapAction));
}

std::string InputHint() {
  return Line("no AuthID given: type them one a line, and end with " +
              std::string(EndOfInputKeys()));
}

std::string NotCalledNotice(bool written) {
  return Line(std::string("the WSDL document did not load, so no later AuthID is called") +
              (written ? "; each is written with that failure" : "") +
              " (--keep-going calls them)");
}
