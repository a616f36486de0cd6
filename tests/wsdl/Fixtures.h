#pragma once
// What the WSDL tests share: the paths of their fixtures, and the messages they expect.

#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "MessageOf.h"

#include "Errors.h"
#include "platform/Utf8Path.h"

// The fixture's file name in the system's own form (a drive and backslashes on Windows), as the
// loader reports file names.
inline std::string Fixture(const std::string& name) {
  return platform::AbsoluteName(std::string(AUTH_TEST_DATA_DIR) + "/fixtures/" + name);
}

// A name of the test's own for a new folder under the system's temporary folder, in UTF-8.
inline std::string TemporaryFolderName(const std::string& tag) {
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return platform::Utf8Of(std::filesystem::temp_directory_path() /
                          platform::PathOf(tag + "-" + std::to_string(now)));
}

// A load failure of `location` with its reason, as the document object reports it.
inline std::string Wrapped(const std::string& location, const std::string& reason) {
  return "Unable to load WSDL File/Location: " + location + ".  Error [" + reason + "]";
}

// Checks that `message` is the load failure of `location` for the file `name` that could not be
// read, with the system's reason: `posixReason` on POSIX systems. Windows (and Wine) word their
// reasons in their own way and language, so there only a reason's presence is checked.
inline void ExpectCannotOpen(const std::string& message, const std::string& location,
                             const std::string& name, const std::string& posixReason) {
  const std::string start = "Unable to load WSDL File/Location: " + location +
                            ".  Error [Cannot open file \"" + platform::AbsoluteName(name) + "\". ";
#ifdef _WIN32
  (void)posixReason;
  EXPECT_EQ(message.substr(0, start.size()), start) << message;
  EXPECT_GT(message.size(), start.size() + 1) << message;
  EXPECT_EQ(message.back(), ']') << message;
#else
  EXPECT_EQ(message, start + posixReason + "]");
#endif
}
