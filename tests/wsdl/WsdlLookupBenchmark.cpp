// The lookups of one call on the kept tree, against loading and parsing the document anew.

#include <benchmark/benchmark.h>

#include <string>

#include "wsdl/TWSDLItems.h"

namespace {

const std::string Location = std::string(AUTH_TEST_DATA_DIR) + "/fixtures/aspnet.wsdl";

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

void CallOnKeptTree(benchmark::State& state) {
  TWSDLItems wsdl(Location);
  wsdl.ActivateDocument();
  for (auto _ : state) LookupsOfOneCall(wsdl);
}
BENCHMARK(CallOnKeptTree);

void CallWithFreshLoad(benchmark::State& state) {
  for (auto _ : state) {
    TWSDLItems wsdl(Location);
    LookupsOfOneCall(wsdl);
  }
}
BENCHMARK(CallWithFreshLoad);

}  // namespace
