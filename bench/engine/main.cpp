// The engine benchmarks' entry point: the primality library in the build folder is bound first, as
// start-up binds it, for the Fermat test's squarings.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/engine_setup.h"

int main(int argc, char** argv) {
  const engine::BindResult bound = engine::BindPrimalityLibrary(QZ_BUILD_DIR);
  if (!bound.ok) {
    std::fprintf(stderr, "%s\n", bound.message.c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
