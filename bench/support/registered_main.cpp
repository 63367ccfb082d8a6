// The main of the benchmarks that run game code: every type is registered first, as the app does before it loads
// anything, so objects built in code clone with their authored fields and templates load as they do in play.
#include <benchmark/benchmark.h>

#include "support/registered_types.hpp"

int main(int argc, char** argv) {
  tests::registerAllTypes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
