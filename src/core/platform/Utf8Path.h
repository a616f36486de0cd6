#pragma once
// File names held as UTF-8 text, turned into paths and back the same way on every system (a
// narrow path on Windows would go through the ANSI code page and lose what it cannot hold).

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The path named by the UTF-8 text `name`.
std::filesystem::path PathOf(std::string_view name);

// The UTF-8 text of `path`.
std::string Utf8Of(const std::filesystem::path& path);

// `name` made absolute against the working folder, in the system's own form (backslashes and a
// drive on Windows). Throws std::filesystem::filesystem_error when there is no working folder.
std::string AbsoluteName(const std::string& name);

}  // namespace platform
