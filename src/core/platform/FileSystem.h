#pragma once
// What the core asks of the operating system about files. Names are UTF-8 on every system; each
// system's file (FileSystemPosix.cpp, FileSystemWindows.cpp) turns them into what its calls take.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

// A file that could not be read: its name made absolute, in the system's own form, and the
// system's reason (what()).
class FileError : public std::runtime_error {
 public:
  FileError(std::string name, const std::string& reason)
      : std::runtime_error(reason), Name(std::move(name)) {}
  std::string Name;
};

// A file larger than the limit it was read with.
class FileTooLarge : public FileError {
  using FileError::FileError;
};

// The whole of the regular file `name`, read while others may read it but not write it. Throws
// FileError when the file cannot be opened or read, or is a folder, a device or a pipe, and
// FileTooLarge when it holds more than `maxBytes`: from its size before anything is read, or
// when it grows beyond while read.
std::string ReadRegularFile(const std::string& name, std::uint64_t maxBytes);

}  // namespace platform
