#include "CommandLine.h"

#include <optional>
#include <string_view>

#include "Authenticate.h"

namespace {

constexpr std::string_view Usage =
    "Usage: Project1 [--wsdl-location LOCATION] [--target-namespace URI]\n"
    "\n"
    "Calls the UserAuth operation of the Authenticate web service.\n"
    "\n"
    "  --wsdl-location LOCATION  where the service's WSDL document is read from: an http or\n"
    "                            https URL, or a file name\n"
    "                            (default: http://localhost/Authenticate.asmx?wsdl)\n"
    "  --target-namespace URI    the service's XML namespace, an absolute http URI ending in\n"
    "                            \"/\" (default: the namespace the WSDL declares for\n"
    "                            the operation's input, else http://tempuri.org/)\n"
    "  --help                    show this text and exit\n"
    "  --version                 show the version and exit\n";

CommandLine Refuse(std::string why) {
  CommandLine line;
  line.action = CommandLine::Action::Refuse;
  line.message = "Project1: " + why + "\nTry 'Project1 --help' for more information.\n";
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  line.settings.wsdlLocation = DefaultWSDLLocation;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      line.action = CommandLine::Action::Help;
      line.message = Usage;
      return line;
    }
    if (arg == "--version") {
      line.action = CommandLine::Action::Version;
      line.message = "Project1 " AUTH_VERSION "\n";
      return line;
    }
    std::string* target = nullptr;
    std::string_view name = arg.substr(0, arg.find('='));
    if (name == "--wsdl-location") target = &line.settings.wsdlLocation;
    if (name == "--target-namespace") target = &line.settings.targetNamespace.emplace();
    if (!target) return Refuse("unknown option '" + std::string(arg) + "'");
    if (name.size() < arg.size()) {
      *target = arg.substr(name.size() + 1);
    } else if (i + 1 < args.size()) {
      *target = args[++i];
    } else {
      return Refuse("option '" + std::string(name) + "' needs a value");
    }
  }
  const std::optional<std::string>& ns = line.settings.targetNamespace;
  if (ns && !IsValidTargetNamespace(*ns))
    return Refuse("the target namespace '" + *ns +
                  "' is not an absolute http URI ending in \"/\"");
  return line;
}
