// The exponentiation engine's end-to-end figures: verification of a 6,987-digit prime (and a
// composite multiple) against GMP's mpz_probab_prime_p(x, 10) in the same iteration, and the
// previous prime at 5,000 digits (pi digits) on every start-up processor.
#include <benchmark/benchmark.h>
#include <gmp.h>
#include <time.h>

#include <string>

#include "mpug.h"

namespace {

double Seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// 2^23209 - 1 (a Mersenne prime of 6,987 digits), times 1,456,703 when composite is asked for.
void BM_VerifyVersusGmp(benchmark::State& state) {
  _GMP_init();
  mpz_t x;
  mpz_init(x);
  mpz_setbit(x, 23209);
  mpz_sub_ui(x, x, 1);
  if (state.range(0)) mpz_mul_ui(x, x, 1456703);
  double gmp = 0, ours = 0;
  for (auto _ : state) {
    double t = Seconds();
    const int want = mpz_probab_prime_p(x, 10);
    gmp += Seconds() - t;
    t = Seconds();
    const int got = mpug_probable_prime(x, 10);
    const double spent = Seconds() - t;
    ours += spent;
    state.SetIterationTime(spent);
    if (got != want) state.SkipWithError("the verdicts differ");
  }
  mpz_clear(x);
  state.counters["gmp_s"] = gmp / double(state.iterations());
  state.counters["ours_s"] = ours / double(state.iterations());
  state.counters["ours_vs_gmp"] = ours / gmp;
}
BENCHMARK(BM_VerifyVersusGmp)->ArgName("composite")->Arg(0)->Arg(1)->Iterations(2)
    ->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PrevPrimePi5000AllCores(benchmark::State& state) {
  _GMP_init();
  mpug_set_threads(0);
  std::string digits;
  while (digits.size() < 5000) digits += "31415926535897932384626433832795028841971693993751";
  digits.resize(5000);
  mpz_t x;
  mpz_init(x);
  for (auto _ : state) {
    mpz_set_str(x, digits.c_str(), 10);
    _GMP_prev_prime(x);
  }
  mpz_clear(x);
}
BENCHMARK(BM_PrevPrimePi5000AllCores)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
