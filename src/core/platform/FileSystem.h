#pragma once
// What the core asks of the operating system about files. Names are UTF-8 on every system; each
// system's file (FileSystemPosix.cpp, FileSystemWindows.cpp) turns them into what its calls take.

#include <string>

namespace platform {

// The whole of the regular file `name`, read while others may read it but not write it. Throws
// Exception "Cannot open file \"<absolute name>\". <the system's reason>" when the file cannot
// be opened or read, or is a folder, a device or a pipe.
std::string ReadRegularFile(const std::string& name);

}  // namespace platform
