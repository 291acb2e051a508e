// What one candidate costs: building its text, and in the large-number procedure the small-factor
// test against the power screen and the whole power decision.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "engine/bigint.h"
#include "engine/small_primes.h"
#include "generate/candidate_builder.h"
#include "generate/generation_parameters.h"
#include "generate/perfect_power.h"
#include "generate/seeded_generator.h"
#include "generate/small_prime_power_screen.h"

namespace {

gen::DigitSets DefaultSets() { return gen::CollectDigitSets(gen::GenerationFields{}); }

void BM_BuildCandidate(benchmark::State& state) {
  const int64_t n = state.range(0);
  const gen::DigitSets sets = DefaultSets();
  gen::SeededGenerator g;
  gen::RngSeed(g, static_cast<uint64_t>(n) + 4);
  DigitString text;
  for (auto _ : state) {
    gen::BuildCandidate(text, n, sets, g);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * n);
}
BENCHMARK(BM_BuildCandidate)->Arg(1'000'000)->Arg(78'000'000)->Unit(benchmark::kMillisecond);

bool HasSmallFactor(const BigInt& x) {
  BigInt t;
  mpz_gcd(t.get(), x.get(), engine::SmallPrimeProduct().get());
  return mpz_cmp_ui(t.get(), 1) > 0 && mpz_cmp(t.get(), x.get()) != 0;
}

// The first candidate of a run of n digits that passes the small-factor test: what reaches the
// power test in the large-number procedure.
void PassingCandidate(int64_t n, BigInt& x) {
  engine::BuildSmallPrimeData();
  const gen::DigitSets sets = DefaultSets();
  gen::SeededGenerator g;
  gen::RngSeed(g, static_cast<uint64_t>(n) + 4);
  DigitString text;
  do {
    gen::BuildCandidate(text, n, sets, g);
    BigIntFromDigits(x, text);
  } while (HasSmallFactor(x));
}

double SecondsOf(const std::function<void()>& f, int repeats) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / repeats;
}

void BM_SmallFactorTest(benchmark::State& state) {
  BigInt x;
  PassingCandidate(state.range(0), x);
  for (auto _ : state) benchmark::DoNotOptimize(HasSmallFactor(x));
}
BENCHMARK(BM_SmallFactorTest)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The screen of all 1000 exponents for a candidate that reached it; the counter gives its cost
// as a fraction of one small-factor test of the same candidate.
void BM_PowerScreen(benchmark::State& state) {
  BigInt x;
  PassingCandidate(state.range(0), x);
  const gen::PowerScreen& screen = gen::SmallPrimePowerScreen();
  int open = 0;
  for (auto _ : state) {
    const auto residues = screen.Residues(x.get());
    open = 0;
    for (int j = 1; j <= gen::kPowerExponents; ++j) open += screen.MayBePower(j, residues);
    benchmark::DoNotOptimize(open);
  }
  const double screenSeconds = SecondsOf([&] {
    const auto residues = screen.Residues(x.get());
    for (int j = 1; j <= gen::kPowerExponents; ++j) benchmark::DoNotOptimize(screen.MayBePower(j, residues));
  }, 5);
  const double factorSeconds = SecondsOf([&] { benchmark::DoNotOptimize(HasSmallFactor(x)); }, 3);
  state.counters["of_small_factor_test"] = screenSeconds / factorSeconds;
  state.counters["exact_roots_needed"] = open;
}
BENCHMARK(BM_PowerScreen)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The one pass over the number at the largest size (any candidate: the cost does not depend on it).
void BM_PowerScreenResidues(benchmark::State& state) {
  engine::BuildSmallPrimeData();
  gen::SeededGenerator g;
  gen::RngSeed(g, 1959);
  DigitString text;
  gen::BuildCandidate(text, state.range(0), DefaultSets(), g);
  BigInt x;
  BigIntFromDigits(x, text);
  const gen::PowerScreen& screen = gen::SmallPrimePowerScreen();
  for (auto _ : state) benchmark::DoNotOptimize(screen.Residues(x.get()).data());
}
BENCHMARK(BM_PowerScreenResidues)->Arg(78'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The whole decision for a candidate that passed the small-factor test: screen plus any roots.
void BM_PowerDecision(benchmark::State& state) {
  BigInt x;
  PassingCandidate(state.range(0), x);
  const gen::PowerScreen& screen = gen::SmallPrimePowerScreen();
  int index = -1;
  for (auto _ : state) {
    index = gen::FirstPowerIndex(x.get(), screen);
    benchmark::DoNotOptimize(index);
  }
  state.counters["power_index"] = index;
}
BENCHMARK(BM_PowerDecision)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The check the screen replaces, for comparison: 1000 exact roots.
void BM_ThousandExactRoots(benchmark::State& state) {
  BigInt x;
  PassingCandidate(state.range(0), x);
  const gen::PowerScreen& screen = gen::SmallPrimePowerScreen();
  for (auto _ : state) {
    int found = 0;
    for (int j = 1; j <= gen::kPowerExponents && !found; ++j)
      found = gen::IsExactPower(x.get(), screen.Exponent(j)) ? j : 0;
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_ThousandExactRoots)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
