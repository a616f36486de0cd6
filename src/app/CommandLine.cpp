/*
 * Supplies this window's name and help texts to ReadCommandLine, which does the reading;
 * Project1's main takes Qt's options out of the arguments beforehand, so here they are only
 * described.
 */
#include "CommandLine.h"

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  return ReadCommandLine(
      args, {.program = "Project1",
             .synopsis = "[--wsdl-location LOCATION] [--target-namespace URI] [--ca-file FILE]\n"
                         "                [--client-cert FILE]",
             .purpose = "Calls the UserAuth operation of the Authenticate web service.",
             .details = "Qt's standard options (-style, -platform, -geometry, -reverse, ...) go to "
                      "Qt.\n"});
}
