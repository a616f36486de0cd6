// The settings files: what one file gives or why it is refused, naming its line; the order in
// which the files and the command line win; and where each system keeps them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Environment.h"
#include "ProgramOptions.h"
#include "SettingsFile.h"
#include "SettingsPlaces.h"
#include "platform/Utf8Path.h"

namespace {

namespace fs = std::filesystem;

class SettingsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / (std::string("settings-") + test->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return platform::Utf8Of(path);
  }
  std::string In(const std::string& name) const { return platform::Utf8Of(dir_ / name); }

  CommandLine Read(const std::vector<std::string>& args, const std::vector<std::string>& files) {
    return ReadCommandLine(args, {.program = "tool", .synopsis = "[OPTIONS]", .purpose = "Does."},
                           files);
  }

  fs::path dir_;
};

TEST_F(SettingsFiles, GiveTheServiceSettingsWithFileNamesFromTheirFolder) {
  // A byte-order mark, CR LF, comments, blank lines and any letter case of the names.
  const std::string name =
      Write("settings.ini",
            "\xEF\xBB\xBF; written by the installer\r\n[service]\r\n\r\n"
            "wsdllocation = http://server/Authenticate.asmx?wsdl ; the demo\r\n"
            "# the namespace\r\nTargetNamespace=http://example.com/auth/\r\n"
            "CAFile = certs/ca.pem\r\nClientCertificate: " +
                In("c.p12") + "\r\nCAFile = ca.pem\r\n");
  ProgramSettings settings;
  settings.clientCertificate = "earlier.p12";
  const SettingsFileRead read = ReadSettingsFile(name, settings);
  EXPECT_TRUE(read.found);
  EXPECT_EQ(read.refusal, "");
  EXPECT_EQ(read.keys, (std::vector<std::string>{"WSDLLocation", "TargetNamespace", "CAFile",
                                                 "ClientCertificate"}));
  EXPECT_EQ(settings.wsdlLocation, "http://server/Authenticate.asmx?wsdl");
  EXPECT_EQ(settings.targetNamespace, "http://example.com/auth/");
  EXPECT_EQ(settings.caFile, In("ca.pem"));            // the last one given wins
  EXPECT_EQ(settings.clientCertificate, In("c.p12"));  // an absolute name as it is
}

// Where inih's dialect has turns of its own; the Windows build's reader takes them alike.
TEST_F(SettingsFiles, ReadInihsDialect) {
  ProgramSettings settings;
  const SettingsFileRead read = ReadSettingsFile(
      Write("settings.ini",
            "[Service]\nCAFile = c;x\nWSDLLocation: http://h/a.asmx?wsdl;x=1 ; a note\n"
            "ClientCertificate = a.p12 ; a note\n  b.p12\n"),
      settings);
  EXPECT_EQ(read.refusal, "");
  EXPECT_EQ(settings.caFile, In("c;x"));
  EXPECT_EQ(settings.wsdlLocation, "http://h/a.asmx?wsdl;x=1");
  EXPECT_EQ(settings.clientCertificate, In("b.p12"));  // an indented line goes on with the value
}

TEST_F(SettingsFiles, AFileNameAsWsdlLocationIsTakenFromTheFilesFolder) {
  ProgramSettings settings;
  ReadSettingsFile(Write("settings.ini", "[Service]\nWSDLLocation = service.wsdl\n"), settings);
  EXPECT_EQ(settings.wsdlLocation, In("service.wsdl"));
  const std::string absolute = In("elsewhere.wsdl");
  ReadSettingsFile(Write("settings.ini", "[Service]\nWSDLLocation = " + absolute + "\n"), settings);
  EXPECT_EQ(settings.wsdlLocation, absolute);
}

TEST_F(SettingsFiles, ABadValueIsRefusedNamingTheFileAndLineAndChangesNothing) {
  struct Case {
    std::string text;
    std::string why;  // after "FILE, "
  };
  const Case cases[] = {
      {"[Service]\nWSDLLocation = http://a/?wsdl\nTargetNamespace = urn:x/\n",
       "line 3: the target namespace 'urn:x/' is not an absolute http URI ending in \"/\""},
      {"[Service]\nTargetNamespace = http://\xFF/\n", "line 2: the target namespace is not UTF-8"},
      {"[Service]\nWSDLLocation =\n", "line 2: the WSDL location is empty"},
      {"[Service]\nWSDLLocation = http://user:secret@server/a.asmx?wsdl\n",
       "line 2: the WSDL location holds a password, which is never read from a settings file: "
       "give the user name alone, and the password is asked for"},
      {"[Service]\nCAFile = ca.pem\nClientCertificate =\n",
       "line 3: the client certificate file name is empty"},
      {"[Service]\nCAFile = ;x\n", "line 2: the CA file name is empty"},  // " ;": a comment
      {"[Service]\nPassword = secret\n", "line 2: unknown setting 'Password'"},
      {"WSDLLocation = http://a/?wsdl\n",
       "line 1: the setting 'WSDLLocation' is outside the [Service] section"},
      {"[Service]\n[Other]\nWSDLLocation = http://a/?wsdl\n", "line 3: unknown section [Other]"},
      // The first fault wins, whether inih found it or a value was refused.
      {"[Service]\nWSDLLocation\nTargetNamespace = bad\n",
       "line 2: the line is neither \"key = value\" nor \"[section]\""},
      {"[Service\n", "line 1: the line is neither \"key = value\" nor \"[section]\""},
      {"[Service]\n\nWSDLLocation = http://a/" + std::string(200, 'x') + "\n",
       "line 3: the line is longer than 199 bytes"},
  };
  for (const Case& c : cases) {
    const std::string name = Write("settings.ini", c.text);
    ProgramSettings settings;
    settings.wsdlLocation = "kept.wsdl";
    const SettingsFileRead read = ReadSettingsFile(name, settings);
    EXPECT_EQ(read.refusal, name + ", " + c.why) << c.text;
    EXPECT_EQ(settings.wsdlLocation, "kept.wsdl") << c.text;
    EXPECT_EQ(settings.targetNamespace, std::nullopt) << c.text;
    // The command line says the same, and a refused file is refused whatever the line gives.
    const CommandLine line = Read({"--wsdl-location", "given.wsdl"}, {name});
    EXPECT_EQ(line.action, CommandLine::Action::Refuse) << c.text;
    ASSERT_EQ(line.settingsFiles.size(), 1u);
    EXPECT_EQ(line.settingsFiles[0].refusal, read.refusal);
    EXPECT_EQ(line.message,
              "tool: " + name + ", " + c.why + "\nTry 'tool --help' for more information.\n");
  }
}

TEST_F(SettingsFiles, ALaterFileWinsAndTheCommandLineWinsOverAll) {
  const std::string machine = Write("machine.ini",
                                    "[Service]\nWSDLLocation = http://machine/a.asmx?wsdl\n"
                                    "TargetNamespace = http://machine/\nCAFile = ca.pem\n");
  const std::string user = Write("user.ini", "[Service]\nWSDLLocation = http://user/a.asmx?wsdl\n");
  const std::vector<std::string> files = {machine, In("missing.ini"), user};

  const CommandLine fromFiles = Read({}, files);
  ASSERT_EQ(fromFiles.action, CommandLine::Action::Run) << fromFiles.message;
  EXPECT_EQ(fromFiles.settings.wsdlLocation, "http://user/a.asmx?wsdl");
  EXPECT_EQ(fromFiles.settings.targetNamespace, "http://machine/");
  EXPECT_EQ(fromFiles.settings.caFile, In("ca.pem"));
  ASSERT_EQ(fromFiles.settingsFiles.size(), 3u);
  EXPECT_FALSE(fromFiles.settingsFiles[1].found);

  const CommandLine given = Read({"--target-namespace", "http://given/"}, files);
  EXPECT_EQ(given.settings.targetNamespace, "http://given/");
  EXPECT_EQ(given.settings.wsdlLocation, "http://user/a.asmx?wsdl");

  const CommandLine none = Read({}, {In("missing.ini")});
  EXPECT_EQ(none.settings.wsdlLocation, "http://localhost/Authenticate.asmx?wsdl");
}

TEST_F(SettingsFiles, HelpSaysWhatEachFileGives) {
  const std::string machine =
      Write("machine.ini", "[Service]\nCAFile = ca.pem\nWSDLLocation = x\n");
  const std::string empty = Write("empty.ini", "; nothing yet\n");
  const std::string bad = Write("bad.ini", "[Service]\nCAFile\n");
  const CommandLine help = Read({"--help"}, {machine, In("missing.ini"), empty, bad});
  ASSERT_EQ(help.action, CommandLine::Action::Help);
  const std::string list = "  " + machine + " (gives CAFile, WSDLLocation)\n  " +
                           In("missing.ini") + "\n  " + empty + " (gives nothing)\n  " + bad +
                           " (refused: line 2: the line is neither \"key = value\" nor "
                           "\"[section]\")\n";
  EXPECT_NE(help.message.find(list), std::string::npos) << help.message;
}

#ifdef _WIN32
TEST(SettingsPlaces, BesideTheProgramThenProgramDataThenAppData) {
  SetEnvironment("ProgramData", "C:\\ProgramData");
  SetEnvironment("APPDATA", "C:\\Users\\u\\AppData\\Roaming");
  const std::vector<std::string> names = SettingsFileNames();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_TRUE(names[0].ends_with("\\settings.ini")) << names[0];
  EXPECT_EQ(names[1], "C:\\ProgramData\\AuthenticateClient\\settings.ini");
  EXPECT_EQ(names[2], "C:\\Users\\u\\AppData\\Roaming\\AuthenticateClient\\settings.ini");
  UnsetEnvironment("APPDATA");
  EXPECT_EQ(SettingsFileNames().size(), 2u);
}
#else
TEST(SettingsPlaces, TheXdgFoldersTheFirstWinningThenTheUsersOwn) {
  struct Case {
    const char* dirs;  // null: unset
    const char* home;
    std::vector<std::string> names;
  };
  const std::string file = "/AuthenticateClient/settings.ini";
  const Case cases[] = {
      {nullptr, nullptr, {"/etc/xdg" + file, "/home/u/.config" + file}},
      {"", "", {"/etc/xdg" + file, "/home/u/.config" + file}},
      {"/a:relative:/b", "/cfg", {"/b" + file, "/a" + file, "/cfg" + file}},
      {"relative", "relative", {"/etc/xdg" + file, "/home/u/.config" + file}},
  };
  SetEnvironment("HOME", "/home/u");
  for (const Case& c : cases) {
    c.dirs ? SetEnvironment("XDG_CONFIG_DIRS", c.dirs) : UnsetEnvironment("XDG_CONFIG_DIRS");
    c.home ? SetEnvironment("XDG_CONFIG_HOME", c.home) : UnsetEnvironment("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsFileNames(), c.names) << (c.dirs ? c.dirs : "unset");
  }
  UnsetEnvironment("XDG_CONFIG_DIRS");
  UnsetEnvironment("XDG_CONFIG_HOME");
}
#endif

}  // namespace
