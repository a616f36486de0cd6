#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/FileSystem.h"
#include "platform/Utf8Path.h"

namespace platform {
namespace {

// Closes the file, releasing its shared lock, when the read ends.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() { close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

 private:
  int fd_;
};

[[noreturn]] void FailOnFile(const std::string& name,
                             const std::string& reason = std::strerror(errno)) {
  throw FileError(AbsoluteName(name), reason);
}

FileTooLarge TooLarge(const std::string& name) {
  return FileTooLarge(AbsoluteName(name), "File too large");
}

}  // namespace

std::string ReadRegularFile(const std::string& name, std::uint64_t maxBytes) {
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) FailOnFile(name);
  const OpenFile file(fd);
  // A device or a pipe may have no end to read to: it would hold the window for ever.
  struct stat status {};
  if (fstat(fd, &status) != 0) FailOnFile(name);
  if (!S_ISREG(status.st_mode))
    FailOnFile(name, S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "Not a regular file");
  if (flock(fd, LOCK_SH | LOCK_NB) != 0) FailOnFile(name);
  if (static_cast<std::uint64_t>(status.st_size) > maxBytes) throw TooLarge(name);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count < 0) FailOnFile(name);
    if (count == 0) return bytes;
    bytes.append(buffer, static_cast<size_t>(count));
    if (bytes.size() > maxBytes) throw TooLarge(name);
  }
}

}  // namespace platform
