// Building the small-prime product and table: sieve and product tree against next prime + running product.
#include <benchmark/benchmark.h>

#include "engine/small_primes.h"
#include "engine/small_primes_reference.h"

namespace {

void BM_SmallPrimeDataSieveAndTree(benchmark::State& state) {
  for (auto _ : state) {
    BigInt product;
    std::array<int64_t, 1001> table{};
    engine::ComputeSmallPrimeData(product, table);
    benchmark::DoNotOptimize(table.data());
  }
}

void BM_SmallPrimeDataNaive(benchmark::State& state) {
  for (auto _ : state) {
    BigInt product;
    std::array<int64_t, 1001> table{};
    reference::BuildSmallPrimeDataNaive(product, table);
    benchmark::DoNotOptimize(table.data());
  }
}

BENCHMARK(BM_SmallPrimeDataSieveAndTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallPrimeDataNaive)->Unit(benchmark::kMillisecond);

}  // namespace
