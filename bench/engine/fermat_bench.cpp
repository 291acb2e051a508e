// The Fermat test with its time limit (worker, polling, stoppable squarings) against one bare
// mpz_powm(2, x-1, x), alternated on the same operand. Cost is process CPU time, which the other
// programs on the machine disturb less than the wall clock; both are reported.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <time.h>

#include <chrono>

#include "engine/runners.h"

namespace {

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A fixed odd number of the given digit count.
void MakeOperand(BigInt& x, long digits) {
  gmp_randstate_t random;
  gmp_randinit_default(random);
  gmp_randseed_ui(random, 7001);
  BigInt low;
  mpz_ui_pow_ui(x.get(), 10, digits - 1);
  mpz_urandomm(low.get(), random, x.get());
  mpz_mul_ui(x.get(), x.get(), 9);
  mpz_add(x.get(), x.get(), low.get());
  mpz_setbit(x.get(), 0);
  gmp_randclear(random);
}

// Each iteration runs both; the iteration's time is the limited test's CPU time.
void BM_FermatLimitedVersusBarePowm(benchmark::State& state) {
  BigInt x, two, e, r;
  MakeOperand(x, state.range(0));
  mpz_set_ui(two.get(), 2);
  double bareCpu = 0, bareWall = 0, limitedCpu = 0, limitedWall = 0;
  for (auto _ : state) {
    double cpu = ProcessCpuSeconds(), wall = WallSeconds();
    mpz_sub_ui(e.get(), x.get(), 1);
    mpz_powm(r.get(), two.get(), e.get(), x.get());
    const core::Verdict bareVerdict =
        mpz_cmp_ui(r.get(), 1) == 0 ? core::Verdict::kCouldBePrime : core::Verdict::kIsComposite;
    bareCpu += ProcessCpuSeconds() - cpu;
    bareWall += WallSeconds() - wall;

    cpu = ProcessCpuSeconds();
    wall = WallSeconds();
    const core::Verdict verdict = engine::RunFermatTest(x, 3'600'000);
    const double spent = ProcessCpuSeconds() - cpu;
    limitedCpu += spent;
    limitedWall += WallSeconds() - wall;
    state.SetIterationTime(spent);
    if (verdict != bareVerdict) state.SkipWithError("the verdicts differ");
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["bare_cpu_ms"] = bareCpu / n * 1e3;
  state.counters["limited_cpu_ms"] = limitedCpu / n * 1e3;
  state.counters["cpu_ratio"] = limitedCpu / bareCpu;
  state.counters["wall_ratio"] = limitedWall / bareWall;
}

BENCHMARK(BM_FermatLimitedVersusBarePowm)->Arg(7001)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FermatLimitedVersusBarePowm)->Arg(20000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole Fermat test of one 100,000-digit number on every start-up processor, once (about
// two minutes on ten): the wall time the 60-second limit is measured in.
void BM_FermatWholeOnAllProcessors(benchmark::State& state) {
  BigInt x;
  MakeOperand(x, state.range(0));
  double wall = 0;
  for (auto _ : state) {
    const double start = WallSeconds();
    const core::Verdict verdict = engine::RunFermatTest(x, 3'600'000);
    const double spent = WallSeconds() - start;
    wall += spent;
    state.SetIterationTime(spent);
    if (verdict == core::Verdict::kTimeout) state.SkipWithError("no verdict");
  }
  cpu_set_t processors;
  CPU_ZERO(&processors);
  sched_getaffinity(0, sizeof processors, &processors);
  state.counters["processors"] = double(CPU_COUNT(&processors));
  state.counters["wall_s"] = wall / static_cast<double>(state.iterations());
}

BENCHMARK(BM_FermatWholeOnAllProcessors)->ArgName("digits")->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
