// The lookups of one call on the kept tree, against loading and parsing the document anew; on
// the ASP.NET document of the service and on a large one of 2000 operations.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "LargeWsdl.h"
#include "wsdl/TWSDLItems.h"

namespace {

const std::string Location = std::string(AUTH_SOURCE_DIR) + "/tests/wsdl/fixtures/aspnet.wsdl";

// The large document, written once to a file of its own for the loader.
const std::string& LargeLocation() {
  static const std::string location = [] {
    const auto file = std::filesystem::temp_directory_path() / "bench-large.wsdl";
    std::ofstream(file, std::ios::binary)
        << bench::LargeWsdl(2000, "http://127.0.0.1:1/Authenticate.asmx");
    return file.string();
  }();
  return location;
}

// What one call reads from the document once it is loaded.
void LookupsOfOneCall(TWSDLItems& wsdl) {
  wsdl.ActivateDocument();
  auto binding = wsdl.FindPortBinding("Authenticate", "AuthenticateSoap");
  benchmark::DoNotOptimize(wsdl.FindBodyNamespace(*binding, "UserAuth"));
  wsdl.ActivateDocument();
  binding = wsdl.FindPortBinding("Authenticate", "AuthenticateSoap");
  benchmark::DoNotOptimize(wsdl.FindSoapAction(*binding, "UserAuth"));
  benchmark::DoNotOptimize(wsdl.FindPortAddress("Authenticate", "AuthenticateSoap"));
}

void CallOnKeptTree(benchmark::State& state, const std::string& location) {
  TWSDLItems wsdl(location);
  wsdl.ActivateDocument();
  for (auto _ : state) LookupsOfOneCall(wsdl);
}

void CallWithFreshLoad(benchmark::State& state, const std::string& location) {
  for (auto _ : state) {
    TWSDLItems wsdl(location);
    LookupsOfOneCall(wsdl);
  }
}

void BM_LookupsOnKeptTree(benchmark::State& state) { CallOnKeptTree(state, Location); }
BENCHMARK(BM_LookupsOnKeptTree);

void BM_LookupsWithFreshLoad(benchmark::State& state) { CallWithFreshLoad(state, Location); }
BENCHMARK(BM_LookupsWithFreshLoad);

void BM_LargeLookupsOnKeptTree(benchmark::State& state) { CallOnKeptTree(state, LargeLocation()); }
BENCHMARK(BM_LargeLookupsOnKeptTree);

void BM_LargeLookupsWithFreshLoad(benchmark::State& state) {
  CallWithFreshLoad(state, LargeLocation());
}
BENCHMARK(BM_LargeLookupsWithFreshLoad)->Unit(benchmark::kMillisecond);

}  // namespace
