#include <windows.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "ServerProcess.h"
#include "UnderWine.h"

namespace {

// A new name under the Linux /tmp for a file the Linux side writes.
std::string UniqueLinuxName(const std::string& tag) {
  static std::atomic<int> count{0};
  return "/tmp/authtest-" + tag + "-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(++count);
}

// The same file as Wine shows it to Windows programs: the root of the Linux files is Z:.
std::filesystem::path WindowsName(const std::string& linuxName) {
  return std::filesystem::path("Z:" + linuxName).make_preferred();
}

// Starts `arguments` through tests/support/wine_process.sh as a Linux process.
void StartLinux(const std::vector<std::string>& arguments) {
  std::wstring command = L"/bin/sh \"" AUTHTEST_SUPPORT_DIR "/wine_process.sh\"";
  for (const std::string& argument : arguments) {
    const std::u8string utf8(argument.begin(), argument.end());  // not the ANSI code page
    command += L" \"" + std::filesystem::path(utf8).wstring() + L"\"";
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    throw std::runtime_error("failed to start " + arguments[1]);
  if (process.hProcess) CloseHandle(process.hProcess);
  if (process.hThread) CloseHandle(process.hThread);
}

// The first line of the file, once it is there; empty when it did not come within `limit`.
std::string AwaitLine(const std::filesystem::path& file, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::string line;
  std::getline(std::ifstream(file), line);
  return line;
}

std::vector<std::string> Joined(std::vector<std::string> head,
                                const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

}  // namespace

bool ServersRun() { return UnderWine(); }

void RunToEnd(std::vector<std::string> arguments) {
  if (!ServersRun()) return;
  const std::string status = UniqueLinuxName("status");
  StartLinux(Joined({"run", status}, arguments));
  const std::string code = AwaitLine(WindowsName(status), std::chrono::seconds(60));
  std::filesystem::remove(WindowsName(status));
  if (code != "0") throw std::runtime_error("failed to run " + arguments[0]);
}

std::string NewServerFolder(const std::string& tag) {
  if (!ServersRun()) return {};
  const std::string folder = UniqueLinuxName(tag);
  std::filesystem::create_directory(WindowsName(folder));
  return folder;
}

ServerProcess::ServerProcess(std::vector<std::string> arguments, const std::string& what)
    : portFile_(UniqueLinuxName("port")) {
  if (!ServersRun()) return;
  StartLinux(Joined({"serve", portFile_, "300"}, arguments));
  unsigned int port = 0;
  if (!(std::istringstream(AwaitLine(WindowsName(portFile_), std::chrono::seconds(40))) >> port)) {
    std::filesystem::remove(WindowsName(portFile_));
    throw std::runtime_error(what + " did not start");
  }
  port_ = static_cast<unsigned short>(port);
}

ServerProcess::~ServerProcess() {
  std::error_code ignored;
  std::filesystem::remove(WindowsName(portFile_), ignored);
}
