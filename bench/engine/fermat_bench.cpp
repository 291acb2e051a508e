// The Fermat test with its time limit (worker, polling, stoppable squarings) against one bare mpz_powm.
#include <benchmark/benchmark.h>

#include "engine/runners.h"

namespace {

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

void BM_FermatBarePowm(benchmark::State& state) {
  BigInt x, two, e, r;
  MakeOperand(x, state.range(0));
  mpz_set_ui(two.get(), 2);
  for (auto _ : state) {
    mpz_sub_ui(e.get(), x.get(), 1);
    mpz_powm(r.get(), two.get(), e.get(), x.get());
    benchmark::DoNotOptimize(mpz_cmp_ui(r.get(), 1));
  }
}

void BM_FermatWithTimeLimit(benchmark::State& state) {
  BigInt x;
  MakeOperand(x, state.range(0));
  for (auto _ : state) {
    const int verdict = engine::RunFermatTest(x, 3'600'000);
    if (verdict == 6) state.SkipWithError("the limit was reached");
    benchmark::DoNotOptimize(verdict);
  }
}

BENCHMARK(BM_FermatBarePowm)->Arg(7001)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FermatWithTimeLimit)->Arg(7001)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
