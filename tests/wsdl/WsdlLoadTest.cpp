// Loading WSDL documents from files: once, kept, and every failure wrapped with the location.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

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
  ExpectCannotOpen(LoadMessage(absent), "  " + missing + "\t", missing, std::strerror(ENOENT));
  EXPECT_FALSE(absent.IsLoaded());

  TWSDLItems empty(Fixture("empty.wsdl"));
  EXPECT_EQ(LoadMessage(empty), Wrapped(Fixture("empty.wsdl"), "Empty document"));

  TWSDLItems folder(Fixture("imported"));
  ExpectCannotOpen(LoadMessage(folder), Fixture("imported"), Fixture("imported"),
                   std::strerror(EISDIR));
}

TEST(WsdlLoad, DevicesAndPipesAreRefused) {
#ifdef _WIN32
  const std::vector<std::string> devices{"NUL"};
#else
  const std::string pipe = std::filesystem::temp_directory_path() /
                           ("wsdl-load-test-" + std::to_string(getpid()) + ".fifo");
  std::filesystem::remove(pipe);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::vector<std::string> devices{"/dev/zero", pipe};
#endif
  for (const std::string& device : devices) {
    TWSDLItems endless(device);
    EXPECT_EQ(LoadMessage(endless),
              Wrapped(device, "Cannot open file \"" + platform::AbsoluteName(device) +
                                  "\". Not a regular file"));
  }
#ifndef _WIN32
  std::filesystem::remove(pipe);
#endif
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
    folder_ = platform::PathOf(TemporaryFolderName(
        std::string("wsdl-load-") + testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path(const std::string& name) const {
    return platform::Utf8Of(folder_ / platform::PathOf(name));
  }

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

TEST_F(WsdlFile, FolderWithAChineseNameIsReadAndNamedInUtf8) {
  const std::string folder = Path("\xe6\xb5\x8b\xe8\xaf\x95 \xe6\x9c\x8d\xe5\x8a\xa1");  // 测试 服务
  std::filesystem::create_directory(platform::PathOf(folder));
  const std::string path = folder + "/Authenticate.wsdl";
  std::filesystem::copy_file(platform::PathOf(Fixture("aspnet.wsdl")), platform::PathOf(path));
  TWSDLItems wsdl(path);
  EXPECT_EQ(wsdl.FindPortAddress("Authenticate", "AuthenticateSoap"),
            "http://localhost/Authenticate.asmx");

  const std::string missing = folder + "/absent.wsdl";
  TWSDLItems absent(missing);
  ExpectCannotOpen(LoadMessage(absent), missing, missing, std::strerror(ENOENT));
}

TEST_F(WsdlFile, RelativeNameInARemovedWorkingFolderIsALoadFailure) {
#ifdef _WIN32
  GTEST_SKIP() << "not run on Windows: a folder in use as the working folder cannot be removed";
#endif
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
