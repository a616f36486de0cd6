// userauth with settings files in the XDG folders: the service named there is called when the
// command line names none, --verbose says which files gave what, and a bad value stops the run
// before any call, naming the file and line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Environment.h"
#include "LoopbackServer.h"
#include "SoapAnswers.h"
#include "UserauthFiles.h"
#include "UserauthProcess.h"

namespace {

namespace fs = std::filesystem;

// A machine folder and a user folder for the settings, named in XDG_CONFIG_DIRS and
// XDG_CONFIG_HOME while the object lives.
class SettingsFolders {
 public:
  SettingsFolders()
      : root_(fs::temp_directory_path() / ("userauth-settings-" + std::to_string(getpid()))) {
    fs::create_directories(root_ / "machine/AuthenticateClient");
    fs::create_directories(root_ / "user/AuthenticateClient");
    SetEnvironment("XDG_CONFIG_DIRS", (root_ / "machine").c_str());
    SetEnvironment("XDG_CONFIG_HOME", (root_ / "user").c_str());
  }
  ~SettingsFolders() {
    UnsetEnvironment("XDG_CONFIG_DIRS");
    UnsetEnvironment("XDG_CONFIG_HOME");
    fs::remove_all(root_);
  }
  std::string Write(const std::string& folder, const std::string& text) const {
    const fs::path file = root_ / folder / "AuthenticateClient/settings.ini";
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }

 private:
  fs::path root_;
};

TEST(UserauthSettings, TheServiceNamedInTheFilesIsCalledAndVerboseSaysWhichFileGaveWhat) {
  LoopbackServer server({{.bytes = XmlAnswer(PersonAnswer())}});
  const WsdlFile wsdl(server.Url());
  const SettingsFolders folders;
  const std::string machine = folders.Write(
      "machine",
      "[Service]\nWSDLLocation = /nowhere.wsdl\nTargetNamespace = http://tempuri.org/\n");
  const std::string user = folders.Write("user", "[Service]\nWSDLLocation = " + wsdl.Path() + "\n");
  const UserauthEnd end = RunUserauth({"--verbose", "--format", "tsv", "a"});
  EXPECT_EQ(end.status, 0) << end.err;
  EXPECT_EQ(CountOf(end.out, "\n"), 1u);
  EXPECT_TRUE(end.err.starts_with("userauth: WSDL location: " + wsdl.Path() + "\n")) << end.err;
  EXPECT_NE(end.err.find("userauth: settings file: " + machine +
                         " (gives WSDLLocation, TargetNamespace)\n"
                         "userauth: settings file: " +
                         user + " (gives WSDLLocation)\n"),
            std::string::npos)
      << end.err;
}

TEST(UserauthSettings, ABadValueStopsTheRunBeforeAnyCall) {
  const SettingsFolders folders;
  const std::string user =
      folders.Write("user", "[Service]\nWSDLLocation = /nowhere.wsdl\nCAFile =\n");
  const UserauthEnd end = RunUserauth({"--wsdl-location", "/elsewhere.wsdl", "a"});
  EXPECT_EQ(end.status, 2);
  EXPECT_EQ(end.err, "userauth: " + user +
                         ", line 3: the CA file name is empty\n"
                         "Try 'userauth --help' for more information.\n");
  EXPECT_EQ(end.out, "");
}

}  // namespace
