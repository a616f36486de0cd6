#include "wsdl/TStreamLoader.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "Errors.h"
#include "transport/HTTPAddress.h"
#include "wsdl/WsdlLocation.h"

namespace {

// Closes the file, releasing its shared lock, when the read ends.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() { close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int Descriptor() const { return fd_; }

 private:
  int fd_;
};

[[noreturn]] void FailOnFile(const std::string& name,
                             const std::string& reason = std::strerror(errno)) {
  throw Exception("Cannot open file \"" +
                  WithoutPassword(std::filesystem::absolute(name).string()) + "\". " + reason);
}

[[noreturn]] void FailOnSize(const std::string& name, ByteLimit limit) {
  FailOnFile(name, "The file is larger than the limit of " + LimitText(limit));
}

// The whole file, read under a shared lock: others may read it meanwhile, but not write it. A
// file over the limit is refused from its size, before any of it is read.
std::string ReadWholeFile(const std::string& name, ByteLimit limit) {
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) FailOnFile(name);
  const OpenFile file(fd);
  // A device or a pipe may have no end to read to: it would hold the window for ever.
  struct stat status {};
  if (fstat(fd, &status) != 0) FailOnFile(name);
  if (!S_ISREG(status.st_mode))
    FailOnFile(name, S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "Not a regular file");
  if (flock(fd, LOCK_SH | LOCK_NB) != 0) FailOnFile(name);
  if (static_cast<std::uint64_t>(status.st_size) > limit.bytes) FailOnSize(name, limit);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count < 0) FailOnFile(name);
    if (count == 0) return bytes;
    bytes.append(buffer, static_cast<size_t>(count));
    if (bytes.size() > limit.bytes) FailOnSize(name, limit);  // it grew while read
  }
}

}  // namespace

std::string TStreamLoader::Load(const std::string& location) {
  if (!wsdl::IsHttpLocation(location)) return ReadWholeFile(location, MaxDocumentSize);
  transport_.MaxAnswerSize = MaxDocumentSize;
  // Settings given to the loader win; without them, a login the user gave the transport at a
  // prompt is kept for the fetches that follow (imports are fetched on every lookup).
  if (!UserName.empty() || !Password.empty()) {
    transport_.UserName = UserName;
    transport_.Password = Password;
  }
  if (!Proxy.empty()) transport_.Proxy = Proxy;
  transport_.SetURL(location);
  std::string document;
  transport_.FetchDocument(document);
  return document;
}
