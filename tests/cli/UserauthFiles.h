#pragma once
// Files the userauth process tests hand the program: the recorded WSDL document moved to a
// loopback server, and input files. Each is removed with its object.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CapturedPeer.h"

class TestFile {
 public:
  // A new file holding `bytes`, its name made of `name` and the test's process id.
  TestFile(const std::string& name, const std::string& bytes)
      : path_(std::filesystem::temp_directory_path() /
              ("userauth-" + std::to_string(getpid()) + "-" + name)) {
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~TestFile() { std::filesystem::remove(path_); }
  TestFile(const TestFile&) = delete;
  TestFile& operator=(const TestFile&) = delete;

  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// The recorded ASP.NET WSDL document with its addresses moved to `base`.
class WsdlFile : public TestFile {
 public:
  explicit WsdlFile(const std::string& base) : TestFile("service.wsdl", CapturedWsdlFor(base)) {}
};

inline size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++count;
  return count;
}
