// Loading WSDL documents from files: once, kept, and every failure wrapped with the location.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Errors.h"
#include "Fixtures.h"
#include "wsdl/TWSDLItems.h"

namespace {

std::string LoadMessage(TWSDLItems& wsdl) {
  try {
    wsdl.ActivateDocument();
  } catch (const Exception& e) {
    EXPECT_EQ(typeid(e), typeid(Exception));
    return e.what();
  }
  return "loaded";
}

TEST(WsdlLoad, FailuresCarryTheLocationAsSet) {
  const std::string missing = Fixture("absent.wsdl");
  TWSDLItems absent("  " + missing + "\t");
  EXPECT_EQ(LoadMessage(absent),
            Wrapped("  " + missing + "\t",
                    "Cannot open file \"" + missing + "\". " + std::strerror(ENOENT)));
  EXPECT_FALSE(absent.IsLoaded());

  TWSDLItems empty(Fixture("empty.wsdl"));
  EXPECT_EQ(LoadMessage(empty), Wrapped(Fixture("empty.wsdl"), "Empty document"));

  TWSDLItems folder(Fixture("imported"));
  EXPECT_EQ(LoadMessage(folder),
            Wrapped(Fixture("imported"),
                    "Cannot open file \"" + Fixture("imported") + "\". " + std::strerror(EISDIR)));

  const std::string pipe = std::filesystem::temp_directory_path() /
                           ("wsdl-load-test-" + std::to_string(getpid()) + ".fifo");
  std::filesystem::remove(pipe);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& device : {std::string("/dev/zero"), pipe}) {
    TWSDLItems endless(device);
    EXPECT_EQ(LoadMessage(endless),
              Wrapped(device, "Cannot open file \"" + device + "\". Not a regular file"));
  }
  std::filesystem::remove(pipe);
}

TEST(WsdlLoad, MalformedDocumentNestsTheParseMessage) {
  TWSDLItems wsdl(Fixture("malformed.wsdl"));
  const std::string message = LoadMessage(wsdl);
  const std::string start =
      "Unable to load WSDL File/Location: " + Fixture("malformed.wsdl") + ".  Error [";
  ASSERT_EQ(message.substr(0, start.size()), start) << message;
  EXPECT_NE(message.find("\r\nLine: 4\r\n"), std::string::npos) << message;
  EXPECT_EQ(message.back(), ']');
  EXPECT_FALSE(wsdl.IsLoaded());
}

// A folder of its own with a document that the test writes, moves and removes.
class WsdlFile : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("wsdl-load-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  std::filesystem::path folder_;
};

TEST_F(WsdlFile, FailedLoadIsTriedAgainAndALoadedDocumentIsKept) {
  const std::string path = Path("Authenticate.wsdl");
  TWSDLItems wsdl(path);
  EXPECT_NE(LoadMessage(wsdl), "loaded");

  std::filesystem::copy_file(Fixture("aspnet.wsdl"), path);
  EXPECT_EQ(LoadMessage(wsdl), "loaded");
  std::filesystem::remove(path);

  // Neither the lookups nor a second activation read the file again.
  EXPECT_EQ(LoadMessage(wsdl), "loaded");
  EXPECT_EQ(wsdl.FindPortAddress("Authenticate", "AuthenticateSoap"),
            "http://localhost/Authenticate.asmx");
  EXPECT_EQ(wsdl.FindSoapAction("tns:AuthenticateSoap", "UserAuth"), "http://tempuri.org/UserAuth");
  EXPECT_EQ(wsdl.FileName(), path);
}

TEST_F(WsdlFile, DocumentDeclaresItsEncoding) {
  const std::string path = Path("latin1.wsdl");
  std::ofstream(path, std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
         "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" "
         "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\">"
         "<service name=\"Authenticate\"><port name=\"AuthenticateSoap\">"
         "<soap:address location=\"http://127.0.0.1/caf\xe9.asmx\"/></port></service>"
         "</definitions>";
  TWSDLItems wsdl(path);
  EXPECT_EQ(wsdl.FindPortAddress("Authenticate", "AuthenticateSoap"),
            "http://127.0.0.1/caf\xc3\xa9.asmx");
}

TEST_F(WsdlFile, RelativeNameInARemovedWorkingFolderIsALoadFailure) {
  const std::filesystem::path kept = std::filesystem::current_path();
  const std::filesystem::path gone = folder_ / "gone";
  std::filesystem::create_directory(gone);
  std::filesystem::current_path(gone);
  std::filesystem::remove(gone);
  TWSDLItems wsdl("Authenticate.wsdl");
  const std::string message = LoadMessage(wsdl);
  std::filesystem::current_path(kept);

  // The relative name cannot be made absolute: the reason is given wrapped, and nothing is kept.
  const std::string start =
      "Unable to load WSDL File/Location: Authenticate.wsdl.  Error [filesystem error: cannot "
      "make absolute path: " +
      std::string(std::strerror(ENOENT));
  EXPECT_EQ(message.substr(0, start.size()), start) << message;
  EXPECT_EQ(message.back(), ']');
  EXPECT_FALSE(wsdl.IsLoaded());
}

}  // namespace
