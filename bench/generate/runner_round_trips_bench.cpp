// What a short task costs the runners: the small procedure's three worker round trips per
// candidate (text -> number, previous prime, number -> text) over a whole limit run at N = 3, and a
// loop of 21,000 tasks that do nothing. The window is not part of it: only the runners' waiting is.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "engine/bigint.h"
#include "engine/engine_setup.h"
#include "engine/runners.h"
#include "engine/worker_task.h"
#include "generate/candidate_builder.h"
#include "generate/generation_parameters.h"
#include "generate/generation_state.h"
#include "generate/seeded_generator.h"

namespace {

void BM_LimitRunAtThreeDigits(benchmark::State& state) {
  const engine::BindResult bound = engine::BindPrimalityLibrary(QZ_BUILD_DIR);
  if (!bound.ok) {
    state.SkipWithError(bound.message.c_str());
    return;
  }
  const gen::DigitSets sets = gen::CollectDigitSets(gen::GenerationFields{});
  gen::SeededGenerator g;
  DigitString text;
  BigInt candidate;
  for (auto _ : state) {
    gen::RngSeed(g, 3);
    for (int64_t attempt = 1; attempt <= gen::kAttemptLimit; ++attempt) {
      gen::BuildCandidate(text, 3, sets, g);
      engine::RunFromDigits(candidate, text);
      engine::RunPrevPrime(candidate);
      text = engine::RunToDigits(candidate);
    }
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["us_per_candidate"] = benchmark::Counter(
      static_cast<double>(state.iterations() * gen::kAttemptLimit),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_LimitRunAtThreeDigits)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void BM_TinyTasks(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < 21'000; ++i) engine::RunWorkerTask([](const std::atomic<bool>&) {});
  }
  state.counters["us_per_task"] = benchmark::Counter(
      static_cast<double>(state.iterations() * 21'000),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_TinyTasks)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
BENCHMARK_MAIN();
