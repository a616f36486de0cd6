// Project1 as a process: its options are read before anything of the window system starts.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct ProgramRun {
  int status;
  std::string out;
  std::string err;
};

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the program with no display at all: should it reach for the window system, Qt's xcb
// platform gives up with a status of its own. `variables`: "NAME=value ..." set for it.
ProgramRun Project1(const std::string& args, const std::string& variables = "") {
  const auto dir = std::filesystem::temp_directory_path();
  const auto out = dir / ("project1-" + std::to_string(getpid()) + ".out");
  const auto err = dir / ("project1-" + std::to_string(getpid()) + ".err");
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb " + variables +
                              " '" + std::string(PROJECT1_PATH) + "' " + args + " >'" +
                              out.string() + "' 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  ProgramRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

}  // namespace

TEST(Program, AnswersHelpAndVersionOnStandardOutput) {
  const ProgramRun version = Project1("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "Project1 1.0.0\n");
  const ProgramRun help = Project1("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--wsdl-location LOCATION"), std::string::npos);
  EXPECT_EQ(help.err, "");
}

TEST(Program, RefusesABadLineWithStatus2BeforeAnyWindow) {
  // The program's own file holds no certificate of any kind.
  const std::string notACertificate = " '" + std::string(PROJECT1_PATH) + "'";
  for (const std::string& args :
       {std::string("--frobnicate"), std::string("--target-namespace urn:x"),
        std::string("--wsdl-location"), std::string("--wsdl-location="),
        std::string("--wsdl-location ' '"),
        std::string("--target-namespace \"$(printf 'http://a\\377/')\""),
        std::string("--ca-file /nonexistent/ca.pem"), "--ca-file" + notACertificate,
        std::string("--client-cert /nonexistent/me.p12"), "--client-cert" + notACertificate}) {
    const ProgramRun run = Project1(args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_EQ(run.out, "") << args;
    EXPECT_EQ(run.err.rfind("Project1: ", 0), 0u) << args << ": " << run.err;
  }
}

TEST(Program, ReadsTheUsersSettingsFileAndRefusesABadValueInItNamingTheLine) {
  const auto home =
      std::filesystem::temp_directory_path() / ("project1-xdg-" + std::to_string(getpid()));
  std::filesystem::create_directories(home / "AuthenticateClient");
  const auto file = home / "AuthenticateClient/settings.ini";
  std::ofstream(file) << "[Service]\nWSDLLocation = http://server/a.asmx?wsdl\n";
  const std::string variables = "XDG_CONFIG_HOME='" + home.string() + "'";
  const ProgramRun help = Project1("--help", variables);
  EXPECT_NE(help.out.find(file.string() + " (gives WSDLLocation)\n"), std::string::npos)
      << help.out;
  std::ofstream(file, std::ios::app) << "TargetNamespace = urn:x/\n";
  const ProgramRun bad = Project1("", variables);
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "Project1: " + file.string() +
                         ", line 3: the target namespace 'urn:x/' is not an absolute http URI "
                         "ending in \"/\"\nTry 'Project1 --help' for more information.\n");
  std::filesystem::remove_all(home);
}
