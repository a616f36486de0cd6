// The WSDL document's lookups on a fuzzed document. The input is written to a file in a folder
// of its own that also holds a copy of the fixed test documents, so that its imports find small
// fixed documents, itself (a cycle) or nothing. Files outside that folder are never opened and
// HTTP imports go to a proxy on a closed loopback port, so nothing leaves the folder.

#include <stdlib.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Errors.h"
#include "Utf8Check.h"
#include "wsdl/TWSDLItems.h"

namespace {

namespace fs = std::filesystem;

std::string folder;    // the imports' folder, canonical, with a trailing "/"
std::string document;  // the fuzzed document's file in it

void RemoveFolder() { fs::remove_all(folder); }

bool InFolder(const char* path) {
  char resolved[PATH_MAX];
  if (!realpath(path, resolved)) return true;  // a missing file: open fails as it would
  return std::string_view(resolved).starts_with(folder);
}

}  // namespace

// The loader's file access, held to the folder (linked with --wrap=open). The loader only reads,
// so there is no mode argument to pass on.
extern "C" int __real_open(const char* path, int flags, ...);
extern "C" int __wrap_open(const char* path, int flags, ...) {
  if (!InFolder(path)) {
    errno = EACCES;
    return -1;
  }
  return __real_open(path, flags);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (fs::temp_directory_path() / "wsdl_fuzz.XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  folder = fs::canonical(pattern).string() + "/";
  std::atexit(RemoveFolder);
  fs::copy(AUTH_WSDL_FIXTURES, folder, fs::copy_options::recursive);
  document = folder + "fuzzed.wsdl";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(document.c_str(), "wb");
  if (!file) std::abort();
  if (size && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);

  TWSDLItems wsdl(document);
  wsdl.Loader().Proxy = "http://127.0.0.1:9";
  wsdl.Loader().Transport().ConnectTimeout = std::chrono::milliseconds(200);
  try {
    const std::string binding =
        wsdl.FindPortBinding("Authenticate", "AuthenticateSoap").value_or("tns:AuthenticateSoap");
    wsdl.SameQualifiedName(binding, "AuthenticateSoap");
    wsdl.FindSoapAction(binding, "UserAuth");
    wsdl.FindBodyNamespace(binding, "UserAuth");
    wsdl.FindPortAddress("Authenticate", "AuthenticateSoap");
    // The import search of the port names, for a few services: each search loads the imports.
    const std::vector<std::string> services = wsdl.ServiceNames();
    for (size_t i = 0; i < services.size() && i < 3; ++i) wsdl.SoapPortNames(services[i]);
  } catch (const Exception& error) {
    CheckMessageIsUtf8(error.Message());
  }
  return 0;
}
